// The wardrobe's scene: the make-up worn, choices and their copies for the make-up table, the
// invitation to finish, done and its picture, sharing, the eyes, and layouts that would make
// the scene divide by zero or write past its tables.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../test_frame_fixture.h"
#include "dressup/DressupView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpView.h"
#include "shared/GameState.h"

namespace {

// Runs the wardrobe scene on a headless screen, mostly by calling its tap handlers directly and
// then letting seconds or frames pass. Results are read from the scene's nodes, the global choice
// tables, the recorded trace and the saved picture. The choice tables outlive a scene, which is
// how choices travel between the wardrobe and the make-up table. They must therefore be filled
// before a scene is opened, and cleared between cases that share one test. A test that needs a
// second scene replaces the director and sets up the screen again first.
engine::Director& director() {
    return engine::Director::getInstance();
}

class DressupSceneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no scene is
        // opened without a screen.
        ASSERT_TRUE(useHeadlessScreen());
        // the tall layout of every run, as the launch sets it
        isIphone5 = true;
        I5_Height = 88;
    }

    // A running wardrobe, from the next frame on.
    DressupView* open() {
        // This check is an EXPECT because GoogleTest's fatal assertions can only be used in
        // functions that return void.
        DressupView* view = DressupView::create();
        EXPECT_NE(view, nullptr);
        runScene(view);
        return view;
    }

    // Taps category c, then item k of its panel, and lets the copy land.
    static void choose(DressupView* view, int c, int k) {
        // Items are counted from 1 here but the panel's buttons from 0, so choose(view, 2, 3)
        // opens category 2 and taps itemButton(2). The category comes first because the panel then
        // shows that category's items. Without the wait the choice would not be in the tables yet.
        view->MainPanelAction(view->getCategoryButton(c));
        view->subLabelAction(view->getItemPanel().itemButton(k - 1));
        testsupport::runSeconds(0.6f);
    }

    // A missing node gives an empty name, so a comparison fails with a readable message instead of
    // following a null pointer.
    static std::string pictureOf(const engine::Node* node) { return node ? node->getName() : ""; }

    // The child sprites of the scene layer showing `picture`.
    static int countShowing(const DressupView* view, const std::string& picture) {
        // Looks at direct children only. Each comparison adds 1 or 0, so a picture shown twice is
        // noticed too.
        int count = 0;
        for (engine::Node* child : view->getChildren()) count += child->getName() == picture;
        return count;
    }

    // Counts the invitation by its sound in the trace. The trace keeps growing during a test, so
    // this is a total since the last clear, not since the last choice.
    int invitations() const {
        return static_cast<int>(trace.startingWith("audio effect-play \"particle.mp3\"").size());
    }
};

TEST_F(DressupSceneTest, TheMakeUpChosenAtTheTableIsWorn) {
    // The tables are filled before open(), because the scene puts the make-up on while it is being
    // built. Slot 6 belongs to the head piece, which is category 2 in the wardrobe.
    MakeupIteamDefault[1] = 3;  // eye colour
    MakeupIteamDefault[2] = 2;  // lips
    MakeupIteamDefault[0] = 4;  // hair
    MakeupIteamDefault[6] = 5;  // the piece on her head
    DressupView* view = open();
    EXPECT_EQ(pictureOf(view->getLeftEyeBall()), "DV_EyeBall_3.png");
    EXPECT_EQ(pictureOf(view->getRightEyeBall()), "DV_EyeBall_3.png");
    EXPECT_EQ(countShowing(view, "DV_Lip_2.png"), 1);
    // Slots left at 0 still show something: the picture numbered 0.
    EXPECT_EQ(countShowing(view, "DV_EyeLash_0.png"), 1);
    EXPECT_EQ(countShowing(view, "DV_EyeShadow_0.png"), 1);
    EXPECT_EQ(countShowing(view, "DV_EyeBlush_0.png"), 1);
    EXPECT_EQ(pictureOf(view->getBigImage(0)), "DV_BigImage_1_Iteam_4.png");
    EXPECT_EQ(pictureOf(view->getBigImage(2)), "DV_BigImage_3_Iteam_5.png");
    EXPECT_EQ(Is_Eye_select, 3);
    EXPECT_EQ(Is_Lips_select, 2);
    EXPECT_EQ(Is_Blush_select, 0);
}

TEST_F(DressupSceneTest, ChoicesAreWrittenWhenTheCopyLandsAndReachTheMakeUpTable) {
    DressupView* view = open();
    view->MainPanelAction(view->getCategoryButton(0));
    // Both taps come without a frame between them. The first must not start a flight, or the
    // second would be refused and hair 4 would never land.
    view->subLabelAction(view->getItemPanel().itemButton(4));  // hair 5: on the next page
    view->subLabelAction(view->getItemPanel().itemButton(3));  // hair 4
    EXPECT_EQ(DressupIteamDefault[0], 0);                      // still flying
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(DressupIteamDefault[0], 4);
    EXPECT_EQ(MakeupIteamDefault[0], 4);
    EXPECT_EQ(pictureOf(view->getBigImage(0)), "DV_BigImage_1_Iteam_4.png");
    // The copy is gone once it has landed.
    EXPECT_EQ(view->getChildByTag(3001), nullptr);

    // Hair uses slot 0 in both tables, but category 2 lands in make-up slot 6, so the two indexes
    // are not interchangeable.
    choose(view, 2, 3);
    EXPECT_EQ(MakeupIteamDefault[6], 3);
}

TEST_F(DressupSceneTest, HairAndTheHeadPieceChosenHereAreWornAtTheMakeUpTable) {
    DressupView* view = open();
    choose(view, 0, 3);
    choose(view, 2, 2);
    // Tears down the wardrobe with its director and gives the new one a view before the screen is
    // set up. Only the global tables carry the choices over to the next scene.
    engine::Director::destroyInstance();
    engine::Director::getInstance().setOpenGLView(std::make_unique<engine::GLView>());
    ASSERT_TRUE(useHeadlessScreen());
    MakeUpView* table = MakeUpView::create();
    ASSERT_NE(table, nullptr);
    runScene(table);
    EXPECT_EQ(pictureOf(table->getBigImage(0)), "MV_BigImage_1_Iteam_3.png");
    // Picture names count from 1: slot 6 with item 2 gives MV_BigImage_7_Iteam_2.png.
    EXPECT_EQ(pictureOf(table->getBigImage(6)), "MV_BigImage_7_Iteam_2.png");
}

TEST_F(DressupSceneTest, AnItemTappedDuringAFlightFliesOnceAndAnswersAfterwards) {
    DressupView* view = open();
    view->MainPanelAction(view->getCategoryButton(3));
    const ItemSubPanel& panel = view->getItemPanel();
    view->subLabelAction(panel.itemButton(0));
    view->subLabelAction(panel.itemButton(1));  // refused: the first copy is on its way
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(trace.count("log W_thumb : 1"), 1);
    EXPECT_EQ(trace.count("log W_thumb : 2"), 0);
    // The button refused a moment ago works once the first copy has landed, so the lock must be
    // released at landing.
    view->subLabelAction(panel.itemButton(1));
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(trace.count("log W_thumb : 2"), 1);
    EXPECT_EQ(DressupIteamDefault[3], 2);
}

// Categories count from 0 and items from 1, as choose() expects. The inviting choice is an index
// into the list, so 4 means the fifth choice.
struct InvitationCase {
    const char* name;
    std::vector<std::pair<int, int>> choices;  // (category, item) in order
    size_t invitingChoice;                     // the choice after which it comes
};

TEST_F(DressupSceneTest, TheLastCategorysFirstRealItemInvitesOnce) {
    // The invitation comes when the last of the five categories gets its first real item, in
    // whatever order. Item 1 of category 1 does not count, so the third case waits for {1, 3} at
    // index 5. In the fourth, {0, 1} is put on and taken off again, yet category 0 still counts
    // and {4, 1} at index 5 invites. The first two cases end with an extra choice that must not
    // invite again.
    const InvitationCase cases[] = {
        {"in order", {{0, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {3, 2}}, 4},
        {"last first", {{4, 1}, {0, 1}, {1, 2}, {2, 1}, {3, 1}, {0, 2}}, 4},
        {"a none item first", {{1, 1}, {0, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 3}}, 5},
        {"a take-back between", {{0, 1}, {0, 1}, {1, 2}, {2, 1}, {3, 1}, {4, 1}}, 5},
    };
    for (const InvitationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sounds and choices of the previous case would otherwise count in this one.
        trace.clear();
        clearChoiceTable(MakeupIteamDefault, kChoiceTableSize, "MakeupIteamDefault");
        clearChoiceTable(DressupIteamDefault, kChoiceTableSize, "DressupIteamDefault");
        DressupView* view = open();
        for (size_t i = 0; i < c.choices.size(); i++) {
            choose(view, c.choices[i].first, c.choices[i].second);
            EXPECT_EQ(invitations(), i >= c.invitingChoice ? 1 : 0) << "after choice " << i;
        }
        engine::Director::destroyInstance();
        engine::Director::getInstance().setOpenGLView(std::make_unique<engine::GLView>());
        ASSERT_TRUE(useHeadlessScreen());
    }
}

TEST_F(DressupSceneTest, DoneWithNothingChosenTakesThePictureAndBringsShare) {
    DressupView* view = open();
    view->DoneAction();
    EXPECT_FALSE(view->getDoneMenu()->isVisible());
    // The checks at 1.4 s and 1.6 s bracket the moment of the picture. Sharing must stay disabled
    // until then, as there is no file to share.
    testsupport::runSeconds(1.4f);
    EXPECT_FALSE(trace.has("file Image_Save.png JPEG 768x1112"));
    EXPECT_FALSE(view->getShareMenu()->isTouchEnabled());
    testsupport::runSeconds(0.2f);
    EXPECT_TRUE(trace.has("file Image_Save.png JPEG 768x1112"));
    EXPECT_TRUE(view->getShareMenu()->isTouchEnabled());
    EXPECT_EQ(view->getShareMenu()->getPosition(), engine::Vec2(250, 1082));
    EXPECT_EQ(view->getCategoryButton(4)->getPositionX(), -512);
    // The picture holds JPEG data under its .png name.
    std::ifstream file(dataDir_ + "/Image_Save.png", std::ios::binary);
    // Unsigned bytes matter here: where plain char is signed, 0xFF would read as -1 and never
    // equal 255.
    unsigned char magic[3] = {};
    file.read(reinterpret_cast<char*>(magic), 3);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);

    view->ShareAction();
    EXPECT_TRUE(
        trace.has("java com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI \"Image_Save.png\""));
}

// The keepsake holds the room and the princess, none of the buttons: the picture is the same
// as one taken of the scene with every button hidden, and the buttons stay on screen. With
// the item panel open at done (its close button and arrows stay) and with it closed before.
TEST_F(DressupSceneTest, ThePictureLeavesOutEveryButtonAndTheScreenKeepsThem) {
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "panel closed before done" : "panel open at done");
        DressupView* view = open();
        testsupport::runSeconds(1.0f);
        // A frame runs after the press and another after the release, so the scene handles them as
        // separate events.
        auto tap = [](engine::Vec2 p) {
            fingerDown(0, p);
            testsupport::runFrames(1);
            fingerUp(0, p);
            testsupport::runFrames(1);
        };
        if (closeFirst) {
            tap({738, 762});
            testsupport::runSeconds(0.6f);
            ASSERT_FALSE(view->getItemPanel().isOpen());
        }
        tap({150, 930});  // done
        const std::string path = dataDir_ + "/Image_Save.png";
        // Removes the picture of an earlier round, which would end the wait below at once and be
        // compared in place of the new one.
        std::filesystem::remove(path);
        for (int i = 0; i < 120 && !std::filesystem::exists(path); ++i) testsupport::runFrames(1);
        std::vector<unsigned char> shown, bare;
        int w = 0, h = 0, bw = 0, bh = 0;
        // The first picture is loaded into memory now because the second one is written to the
        // same path.
        ASSERT_TRUE(engine::loadImageFile(path, shown, w, h));

        const std::vector<engine::Node*> controls = view->captureControls();
        ASSERT_GE(controls.size(), closeFirst ? 5u : 8u);
        // Hiding the buttons for the picture must be undone afterwards. Only the done menu stays
        // hidden, since done itself hides it.
        for (engine::Node* control : controls)
            EXPECT_EQ(control->isVisible(), control != view->getDoneMenu());
        EXPECT_TRUE(view->getShareMenu()->isVisible());
        // Hides every control by hand and takes the picture again directly, which gives the
        // reference without buttons.
        for (engine::Node* control : controls) control->setVisible(false);
        view->EntryEffect();
        ASSERT_TRUE(engine::loadImageFile(path, bare, bw, bh));
        // Equal sizes come first, because the loop below walks both buffers with one index.
        ASSERT_EQ(w, bw);
        ASSERT_EQ(h, bh);
        int worst = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            worst = std::max(worst, std::abs(shown[i] - bare[i]));
        // Allows a difference of 2 per byte, while a button left in the picture would differ by
        // far more.
        EXPECT_LE(worst, 2);
        engine::Director::destroyInstance();
        engine::Director::getInstance().setOpenGLView(std::make_unique<engine::GLView>());
        ASSERT_TRUE(useHeadlessScreen());
    }
}

TEST_F(DressupSceneTest, APictureThatCannotBeSavedIsNotShared) {
    DressupView* view = open();
    // The writable folder is a file: nothing can be written there.
    std::ofstream(dataDir_ + "/blocked") << "a file";
    engine::FileUtils::getInstance().setWritablePath(dataDir_ + "/blocked");
    view->DoneAction();
    testsupport::runSeconds(1.6f);
    EXPECT_FALSE(view->isPictureSaved());
    EXPECT_TRUE(trace.has("log Image Capture Failed: Image_Save.png could not be saved"));
    EXPECT_FALSE(view->getShareMenu()->isTouchEnabled());
    // Calls the action directly, past the disabled menu, so the action itself has to refuse. The
    // wait leaves time for a delayed call to show up.
    view->ShareAction();
    testsupport::runSeconds(1.1f);
    EXPECT_TRUE(trace.startingWith("java com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI").empty());
    EXPECT_FALSE(view->getShareMenu()->isTouchEnabled());
}

TEST_F(DressupSceneTest, ACancelledTouchEndsLikeALiftedFinger) {
    DressupView* view = open();
    testsupport::runSeconds(2.6f);  // the layer's touches are armed
    const engine::Vec2 rest = view->getLeftEyeBall()->getPosition();
    director().handleTouchesBegin(0, 700, 100);  // view coordinates: right, high
    testsupport::runFrames(1);
    EXPECT_NE(view->getLeftEyeBall()->getPosition(), rest);
    // A touch moves the eyes and stops their random movement. The cancel must undo both, or the
    // eyes would stay turned and still.
    EXPECT_FALSE(view->isScheduled("random_EyeAction"));
    director().handleTouchesCancel(0, 700, 100);
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(view->getLeftEyeBall()->getPosition(), rest);
    EXPECT_TRUE(view->isScheduled("random_EyeAction"));
}

// ---- layouts that would break the scene, from a scratch folder

std::string plist(const std::string& body) {
    // The unnamed namespace keeps this helper apart from the one of the same name in the reader's
    // tests.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Writes both counts even when they are 0, so a test can tell an explicit zero from an absent
// entry.
std::string label(int index, int items, int atATime) {
    return "<key>Label" + std::to_string(index) + "</key><dict><key>TotalObject</key><integer>" +
           std::to_string(items) + "</integer><key>AtATimeVisible</key><integer>" +
           std::to_string(atATime) + "</integer></dict>";
}

TEST_F(DressupSceneTest, ALabelWithoutCategoriesTakesNothingOnAndDoneStillWorks) {
    useScratchAssets();
    // No "MainPanel" / "TotalObject"; "Label0" has items, no picture exists (size 0).
    write("DressUpConfig.plist", plist("<key>SubPanel</key><dict><key>Labels</key><dict>" +
                                       label(0, 3, 0) + "</dict></dict>"));
    DressupView* view = open();
    EXPECT_EQ(view->getTotalCategories(), 0);
    const ItemSubPanel& panel = view->getItemPanel();
    ASSERT_EQ(panel.itemCount(), 3);
    // The layout asks for 0 items at a time, and the panel must still report at least one.
    EXPECT_GE(panel.visibleItems(), 1);
    view->subLabelAction(panel.itemButton(0));
    view->subLabelAction(panel.itemButton(0));  // still answering
    testsupport::runSeconds(0.6f);
    // Both taps are answered because no copy took off to block the second. The absent W_thumb line
    // confirms that nothing was put on.
    EXPECT_EQ(trace.count("log whichThumb ==> 1"), 2);
    EXPECT_TRUE(trace.startingWith("log W_thumb").empty());
    EXPECT_EQ(invitations(), 0);
    view->DoneAction();
    testsupport::runSeconds(1.6f);
    EXPECT_TRUE(trace.has("file Image_Save.png JPEG 768x1112"));
}

TEST_F(DressupSceneTest, CountsBeyondTheTablesAreClampedWithOneLine) {
    useScratchAssets();
    std::string labels;
    // Builds 25 labels, the first with 150 items and the others with one, to exceed both the limit
    // of 20 categories and that of 100 items.
    for (int c = 0; c < 25; c++) labels += label(c, c == 0 ? 150 : 1, 4);
    write("DressUpConfig.plist",
          plist("<key>MainPanel</key><dict><key>TotalObject</key><integer>25</integer></dict>"
                "<key>SubPanel</key><dict><key>Labels</key><dict>" +
                labels + "</dict></dict>"));
    DressupView* view = open();
    EXPECT_EQ(view->getTotalCategories(), 20);
    EXPECT_EQ(trace.startingWith("log DressUpConfig: 25 categories").size(), 1u);
    EXPECT_EQ(view->getItemPanel().itemCount(), 100);
    // Goes through every category that is left after clamping, up to index 19. The single
    // invitation shows that completion is measured against 20 and not against the 25 in the file.
    for (int c = 0; c < 20; c++) choose(view, c, 1);
    EXPECT_EQ(invitations(), 1);
}

}  // namespace
