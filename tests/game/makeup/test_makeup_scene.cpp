// The make-up table as the player meets it: items put on and taken back, none items, the
// count towards completion, the copies into the wardrobe's table, the shared input lock of
// the arrows, the item column's paging, the eyes, and the scene's behaviour on a layout file
// with nothing in it or more than its tables hold.
#include <algorithm>
#include <cmath>

#include "../test_frame_fixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpView.h"
#include "shared/GameState.h"
#include "shared/ItemSubPanel.h"
#include "shared/SettingPanel.h"

namespace {

class MakeUpSceneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
    }

    void TearDown() override {
        view = nullptr;
        FrameTest::TearDown();
    }

    // The make-up scene running, `seconds` after it was set up.
    void open(float seconds = 0.1f) {
        view = MakeUpView::create();
        ASSERT_NE(view, nullptr);
        runScene(view, 0);
        testsupport::runSeconds(seconds);
        trace.clear();
    }

    ItemSubPanel& panel() { return view->getItemPanel(); }
    // Taps item k (from 1) of the open column, as its menu would.
    void tapItem(int k) { panel().itemButton(k - 1)->activate(); }
    void tapCategory(int c) { view->getCategoryButton(c)->activate(); }
    std::string overlayName(int c) { return view->getBigImage(c)->getName(); }
    int effects(const std::string& file) {
        return static_cast<int>(trace.startingWith("audio effect-play \"" + file + "\"").size());
    }

    MakeUpView* view = nullptr;
};

TEST_F(MakeUpSceneTest, LipsItemThreeGoesOnWithItsVoiceAndComesOffWithATap) {
    open();
    tapCategory(2);
    testsupport::runSeconds(0.1f);
    trace.clear();
    tapItem(3);
    EXPECT_EQ(MakeupIteamDefault[2], 3);
    EXPECT_EQ(overlayName(2), "MV_BigImage_3_Iteam_3.png");
    // Voices are numbered from the category itself.
    EXPECT_EQ(effects("MV_MainPanel_Sound2.mp3"), 1);
    EXPECT_TRUE(trace.has("log value of var_done_btn is =1"));
    EXPECT_EQ(view->getDoneCount(), 1);

    trace.clear();
    tapItem(3);
    EXPECT_EQ(MakeupIteamDefault[2], 0);
    EXPECT_EQ(overlayName(2), "MV_BigImage_3_Iteam_0.png");
    EXPECT_TRUE(view->getBigImage(2)->isVisible());
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 1);
    EXPECT_EQ(effects("MV_MainPanel_Sound2.mp3"), 0);
    EXPECT_EQ(view->getDoneCount(), 1);
    // Only the first real item of a category counts.
    tapItem(2);
    EXPECT_EQ(view->getDoneCount(), 1);
}

TEST_F(MakeUpSceneTest, HairGoesIntoTheWardrobeAndStaysThereAfterATakeBack) {
    DressupIteamDefault[0] = 5;
    DressupIteamDefault[2] = 2;
    open();
    // The wardrobe's hairdo and tiara are worn at the table.
    EXPECT_EQ(MakeupIteamDefault[0], 5);
    EXPECT_EQ(MakeupIteamDefault[6], 2);
    EXPECT_EQ(overlayName(0), "MV_BigImage_1_Iteam_5.png");
    EXPECT_EQ(overlayName(6), "MV_BigImage_7_Iteam_2.png");
    tapItem(4);
    EXPECT_EQ(DressupIteamDefault[0], 4);
    EXPECT_EQ(DressupIteamDefault[2], 2);
    tapItem(4);
    EXPECT_EQ(MakeupIteamDefault[0], 0);
    EXPECT_EQ(DressupIteamDefault[0], 4);
}

TEST_F(MakeUpSceneTest, TheEyeColourRecoloursBothEyeBallsAndStaysHidden) {
    open();
    EXPECT_EQ(view->getLeftEyeBall()->getName(), "MV_BigImage_2_Iteam_0.png");
    EXPECT_EQ(view->getRightEyeBall()->getName(), "MV_BigImage_2_Iteam_0.png");
    tapCategory(1);
    tapItem(3);
    EXPECT_EQ(view->getLeftEyeBall()->getName(), "MV_BigImage_2_Iteam_3.png");
    EXPECT_EQ(view->getRightEyeBall()->getName(), "MV_BigImage_2_Iteam_3.png");
    EXPECT_EQ(view->getBigImage(1)->getScaleX(), 0.0f);
    tapItem(3);
    EXPECT_EQ(view->getLeftEyeBall()->getName(), "MV_BigImage_2_Iteam_0.png");
}

TEST_F(MakeUpSceneTest, TheSeventhCategoryCompletesOnceOnTheNextFrame) {
    open();
    for (int c = 0; c < 6; c++) {
        tapCategory(c);
        tapItem(1);
    }
    testsupport::runFrames(2);
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 0);
    tapCategory(6);
    tapItem(2);
    EXPECT_EQ(view->getDoneCount(), 7);
    // Not in the same frame: the watcher sees it on the next one.
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 0);
    testsupport::runFrames(1);
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 1);
    EXPECT_GT(MakeupSetting->getNextButton()->getNumberOfRunningActions(), 0);
    // More choices and take-backs start no second effect.
    tapItem(2);
    tapItem(3);
    tapCategory(0);
    tapItem(5);
    testsupport::runFrames(3);
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 1);
}

TEST_F(MakeUpSceneTest, OneLockCoversTheMainArrowsTheItemArrowsAndClose) {
    open();
    // Five categories a page: the next arrow is live, the previous one dimmed.
    EXPECT_EQ(view->getVisibleCategories(), 5);
    EXPECT_EQ(view->getNextMenu()->getOpacity(), 255);
    EXPECT_EQ(view->getPrevMenu()->getOpacity(), 50);
    // A dimmed arrow does nothing, not even a sound.
    view->PrevAction();
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 0);
    EXPECT_TRUE(view->isPanelReady());

    view->NextAction();
    EXPECT_EQ(view->getMainPage(), 1);
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 1);
    EXPECT_EQ(view->getNextMenu()->getOpacity(), 50);  // the last page
    EXPECT_EQ(view->getPrevMenu()->getOpacity(), 255);
    // Within 0.5 s the item arrows and close are locked too.
    panel().SubNextAction();
    panel().SubPanelCloseAction();
    view->PrevAction();
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 1);
    EXPECT_EQ(panel().page(), 0);
    EXPECT_TRUE(panel().isOpen());
    testsupport::runSeconds(0.55f);
    panel().SubNextAction();
    EXPECT_EQ(panel().page(), 1);
    testsupport::runSeconds(0.55f);
    panel().SubPanelCloseAction();
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(panel().itemMenu(0), nullptr);
}

TEST_F(MakeUpSceneTest, TheItemColumnDimsItsNextArrowOnTheLastPageWithOneNotDone) {
    open();
    // Hair: 6 items, 4 a page.
    EXPECT_EQ(panel().itemCount(), 6);
    EXPECT_EQ(panel().visibleItems(), 4);
    EXPECT_TRUE(panel().isPagingNeeded());
    panel().SubNextAction();
    EXPECT_EQ(panel().page(), 1);
    EXPECT_EQ(panel().nextMenu()->getOpacity(), 50);
    // ceil(6 / 1), written as a real number.
    EXPECT_EQ(trace.count("log NotDone 6.000000"), 1);
    testsupport::runSeconds(0.55f);
    // Items of the shown page answer once faded in; the others do not.
    EXPECT_EQ(panel().itemMenu(4)->getOpacity(), 255);
    EXPECT_EQ(panel().itemMenu(0)->getOpacity(), 0);
    trace.clear();
    tapItem(1);
    EXPECT_EQ(MakeupIteamDefault[0], 0);
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 0);
    tapItem(5);
    EXPECT_EQ(MakeupIteamDefault[0], 5);
    // Building the open category again returns to its first page.
    tapCategory(0);
    EXPECT_EQ(panel().page(), 0);
    EXPECT_EQ(panel().prevMenu()->getOpacity(), 50);
}

TEST_F(MakeUpSceneTest, ACategoryTapLeavesAPageChangeRunning) {
    open();
    view->NextAction();
    testsupport::runSeconds(0.1f);
    // Mid-change: a button of the first page is leaving, one of the second coming.
    tapCategory(5);
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(view->getCategoryMenu(0)->getOpacity(), 0);
    EXPECT_EQ(view->getCategoryButton(0)->getScaleX(), 0.0f);
    EXPECT_EQ(view->getCategoryMenu(5)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(view->getCategoryButton(5)->getScaleX(), 1.0f);
    // Only the tapped button wiggles.
    EXPECT_NE(view->getCategoryButton(5)->getActionByTag(ItemSubPanel::kWiggleTag), nullptr);
    EXPECT_EQ(view->getCategoryButton(0)->getActionByTag(ItemSubPanel::kWiggleTag), nullptr);
}

TEST_F(MakeUpSceneTest, TheEyesFollowTheFingerInTheirOwnUnits) {
    open();
    const engine::Vec2 left = view->getLeftEyeRest();
    const engine::Vec2 right = view->getRightEyeRest();
    // The centre of the face: the window's centre raised by 50.
    view->Eye_Rotate({384, 562});
    EXPECT_EQ(view->getLeftEyeBall()->getPosition(), left);
    EXPECT_EQ(view->getRightEyeBall()->getPosition(), right);
    view->Eye_Rotate({484, 562});
    EXPECT_NEAR(view->getLeftEyeBall()->getPositionX() - left.x, 0.8f, 1e-4);
    EXPECT_NEAR(view->getRightEyeBall()->getPositionX() - right.x, 0.8f, 1e-4);
    EXPECT_EQ(view->getLeftEyeBall()->getPositionY(), left.y);
    // The glance waits while the finger is down.
    EXPECT_FALSE(view->isScheduled("random_EyeAction"));
}

TEST_F(MakeUpSceneTest, TheNextGlanceComesAFullTwelveSecondsAfterTheFingerLifts) {
    open(2.6f);
    view->Eye_Rotate({484, 562});
    testsupport::runSeconds(5.0f);
    // A finger the platform cancels is lifted too: the eyes go back in 0.5 s.
    view->onTouchesCancelled({});
    EXPECT_TRUE(view->isScheduled("random_EyeAction"));
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(view->getLeftEyeBall()->getPosition(), view->getLeftEyeRest());
    EXPECT_EQ(view->getLeftEyeBall()->getNumberOfRunningActions(), 0);
    // Not at the old timer's 12 s after set-up, nor before 12 s from the lift.
    testsupport::runSeconds(5.0f);
    EXPECT_EQ(view->getLeftEyeBall()->getNumberOfRunningActions(), 0);
    testsupport::runSeconds(6.2f);
    EXPECT_EQ(view->getLeftEyeBall()->getNumberOfRunningActions(), 0);
    testsupport::runSeconds(0.4f);
    // The glance: 5 points aside and back.
    EXPECT_EQ(view->getLeftEyeBall()->getNumberOfRunningActions(), 1);
    EXPECT_EQ(view->getRightEyeBall()->getNumberOfRunningActions(), 1);
}

TEST_F(MakeUpSceneTest, TheLayerTakesNoTouchBeforeOneAndAHalfSeconds) {
    open(1.4f);
    EXPECT_FALSE(view->isTouchEnabled());
    testsupport::runSeconds(0.15f);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_FALSE(view->isKeypadEnabled());
    testsupport::runSeconds(1.0f);
    EXPECT_TRUE(view->isKeypadEnabled());
}

// ---- layout files the tables must survive

class MakeUpOddLayoutTest : public MakeUpSceneTest {
protected:
    void openWith(const std::string& labels, int categories, int perPage) {
        useScratchAssets();
        std::string body = "<key>MainLabel</key><dict><key>TotalObject</key><integer>" +
                           std::to_string(categories) +
                           "</integer><key>AtATimeVisible</key><integer>" +
                           std::to_string(perPage) +
                           "</integer></dict><key>SubLabel</key><dict><key>Labels</key><dict>" +
                           labels + "</dict></dict>";
        write("MakeUpConfig.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                  body + "</dict>\n</plist>\n");
        open();
    }
    static std::string label(int c, int items, int perPage, bool none = false) {
        return "<key>Label" + std::to_string(c) + "</key><dict><key>TotalObject</key><integer>" +
               std::to_string(items) + "</integer><key>AtATimeVisible</key><integer>" +
               std::to_string(perPage) + "</integer><key>isNullAvailabel</key>" +
               (none ? "<true/>" : "<false/>") + "</dict>";
    }
};

TEST_F(MakeUpOddLayoutTest, ANoneItemHidesTheOverlayStoresOneAndNeverCounts) {
    std::string labels;
    for (int c = 0; c < 7; c++) labels += label(c, 3, 3, c == 6);
    openWith(labels, 7, 7);
    for (int c = 0; c < 6; c++) {
        tapCategory(c);
        tapItem(2);
    }
    tapCategory(6);
    trace.clear();
    tapItem(1);
    EXPECT_EQ(MakeupIteamDefault[6], 1);
    EXPECT_EQ(DressupIteamDefault[2], 1);
    EXPECT_FALSE(view->getBigImage(6)->isVisible());
    EXPECT_EQ(effects("MV_Tap_Button.mp3"), 1);
    EXPECT_EQ(effects("MV_MainPanel_Sound6.mp3"), 0);
    EXPECT_EQ(view->getDoneCount(), 6);
    testsupport::runFrames(2);
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 0);
    // Tapped again, the none item is taken back; the overlay stays hidden.
    tapItem(1);
    EXPECT_EQ(MakeupIteamDefault[6], 0);
    EXPECT_EQ(overlayName(6), "MV_BigImage_7_Iteam_0.png");
    EXPECT_FALSE(view->getBigImage(6)->isVisible());
    // A real item completes.
    tapItem(2);
    EXPECT_TRUE(view->getBigImage(6)->isVisible());
    testsupport::runFrames(1);
    EXPECT_EQ(effects("PARTICLE 1.mp3"), 1);
}

TEST_F(MakeUpOddLayoutTest, NoCategoriesGiveAnEmptyPanelWithParkedArrows) {
    openWith("", 0, 0);
    EXPECT_EQ(view->getTotalCategories(), 0);
    EXPECT_EQ(panel().itemCount(), 0);
    EXPECT_FALSE(panel().isPagingNeeded());
    EXPECT_EQ(panel().nextButton()->getPosition(), engine::Vec2(10000, 10000));
    view->NextAction();
    panel().SubNextAction();
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(view->getMainPage(), 0);
    EXPECT_EQ(panel().page(), 0);
}

TEST_F(MakeUpOddLayoutTest, APageOfNoButtonsStillHoldsOneAndPagingEnds) {
    // "AtATimeVisible" 0 on both panels; no pictures, so nothing has a size either.
    openWith(label(0, 3, 0) + label(1, 2, 0), 2, 0);
    EXPECT_EQ(view->getVisibleCategories(), 1);
    EXPECT_EQ(panel().visibleItems(), 1);
    for (int i = 0; i < 4; i++) {
        panel().SubNextAction();
        testsupport::runSeconds(0.55f);
    }
    EXPECT_EQ(panel().page(), 2);
    EXPECT_EQ(panel().nextMenu()->getOpacity(), 50);
}

TEST_F(MakeUpOddLayoutTest, CountsBeyondTheTablesAreClampedWithOneLine) {
    openWith(label(0, 150, 5), 60, 5);
    EXPECT_EQ(view->getTotalCategories(), 50);
    EXPECT_EQ(panel().itemCount(), ItemSubPanel::kMaxItems);
    EXPECT_EQ(panel().itemButton(99)->getTag(), 2100);
    // Categories past the eight counted ones never count.
    tapCategory(40);
    ASSERT_TRUE(panel().isOpen());
    EXPECT_EQ(view->getDoneCount(), 0);
}

}  // namespace
