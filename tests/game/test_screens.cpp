// The navigation screens where a scenario cannot reach: the settings panel's other corner
// layouts, its back item and its pulse (no activity uses them yet), the level screen given an
// activity number outside the chain, and a capture whose picture cannot be saved.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "dressup/DressupView.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "frame/LevelScreen.h"
#include "frame/MainScreen.h"
#include "hair/HairSalon.h"
#include "makeup/MakeUpView.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "spa/SpaView.h"
#include "test_frame_fixture.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

class ScreensTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can
        // count on a screen being there. The base SetUp has to run first.
        ASSERT_TRUE(useHeadlessScreen());
    }
};

// ---- the settings panel

struct CornerCase {
    // Handed to setSettingPanel as its third argument. The cases give 0, 1 and 4 the top-left
    // anchor, 2 and 3 the top-right one, and 9 stands for a number with no layout.
    int mode;
    bool rightHand;  // the anchor in the top-right corner, the next item on its left
    bool logged;     // an unknown layout is reported and the top-left one used
};

TEST_F(ScreensTest, NextAndBackItemsArePlacedAroundTheAnchorOfEachCorner) {
    const CornerCase cases[] = {
        {4, false, false}, {0, false, false}, {1, false, false},
        {2, true, false},  {3, true, false},  {9, false, true},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The count of "unknown layout" lines at the end of the loop must belong to this case
        // alone.
        trace.clear();
        SettingPanel* panel = SettingPanel::create();
        ASSERT_NE(panel, nullptr);
        // The panel gets no parent here, so the test holds its own reference until the matching
        // release.
        panel->retain();
        panel->setSettingPanel(true, true, c.mode);

        const engine::MenuItemImage* anchor = panel->getSettingItem(kSettingPanelTag);
        // The neighbours are checked against the anchor's real box, so the expectations hold
        // whatever size its picture has.
        const engine::Rect box = anchor->getBoundingBox();
        const engine::Vec2 p0 = anchor->getPosition();
        const float gap = 10 * POSX();
        EXPECT_FLOAT_EQ(p0.y, (1024 - 55) * POSY());
        // With both factors at 1 the anchor sits at (50, 969) on the left or (718, 969) on the
        // right. The next item is then one anchor width plus 10 points further in.
        EXPECT_FLOAT_EQ(p0.x, c.rightHand ? (768 - 50) * POSX() : 50 * POSX());
        const engine::Vec2 next = panel->getNextButton()->getPosition();
        EXPECT_FLOAT_EQ(next.x,
                        c.rightHand ? p0.x - box.size.width - gap : p0.x + box.size.width + gap);
        EXPECT_FLOAT_EQ(next.y, p0.y);
        const engine::Vec2 back = panel->getBackButton()->getPosition();
        EXPECT_FLOAT_EQ(back.x, p0.x);
        // The back item hangs below the anchor in both corners, and its vertical distance uses the
        // same gap as the next item, scaled by POSX and not by POSY.
        EXPECT_FLOAT_EQ(back.y, p0.y - box.size.height - gap);
        EXPECT_EQ(trace.startingWith("log SettingPanel: unknown layout").size(),
                  c.logged ? 1u : 0u);
        panel->release();
    }
}

TEST_F(ScreensTest, HiddenButtonsLeaveTheNextItemWhereItWas) {
    SettingPanel* panel = SettingPanel::create();
    panel->retain();
    panel->setSettingPanel(false, true, 4);
    // Read before hiding, so that the comparison below shows that Hide_buttons left the next item
    // alone.
    const engine::Vec2 next = panel->getNextButton()->getPosition();
    panel->Hide_buttons();
    // The loop relies on the item tags from kSettingPanelTag to kSettingShareTag being
    // consecutive, with an item behind each of them.
    for (int tag = kSettingPanelTag; tag <= kSettingShareTag; ++tag) {
        // Hiding moves an item far off the screen. 100000000 has an exact float value, so
        // comparing for equality is sound.
        EXPECT_EQ(panel->getSettingItem(tag)->getPosition(), engine::Vec2(100000000, 100000000))
            << tag;
    }
    EXPECT_EQ(panel->getNextButton()->getPosition(), next);
    // The first flag of setSettingPanel was false, so there is no back item. The next item exists
    // but is reached through getNextButton only: looking it up by its tag gives null.
    EXPECT_EQ(panel->getBackButton(), nullptr);
    EXPECT_EQ(panel->getSettingItem(kSettingNextTag), nullptr);
    panel->release();
}

struct SwitchPictureCase {
    int music, effect;
    const char* musicPicture;
    const char* effectPicture;
};

TEST_F(ScreensTest, MusicAndEffectsItemsShowTheSwitches) {
    const SwitchPictureCase cases[] = {
        {1, 1, "Setting_3_1.png", "Setting_4_1.png"},
        {0, 1, "Setting_3_2.png", "Setting_4_1.png"},
        {1, 0, "Setting_3_1.png", "Setting_4_2.png"},
        {0, 0, "Setting_3_2.png", "Setting_4_2.png"},
    };
    for (const SwitchPictureCase& c : cases) {
        // The switches are set before the panel is built, and each case builds a new one. A switch
        // at 1 gives the picture ending in _1, a switch at 0 the one ending in _2, independently
        // of the other switch.
        Sound_Music = c.music;
        Sound_Effect = c.effect;
        SettingPanel* panel = SettingPanel::create();
        panel->retain();
        panel->setSettingPanel(false, true, 4);
        EXPECT_EQ(panel->getSettingItem(kSettingMusicTag)->getName(), c.musicPicture);
        EXPECT_EQ(panel->getSettingItem(kSettingSoundTag)->getName(), c.effectPicture);
        panel->release();
    }
}

TEST_F(ScreensTest, NextPulsesBetweenNinetyAndAHundredPercent) {
    engine::Layer* activity = engine::Layer::create();
    SettingPanel* panel = SettingPanel::create();
    activity->addChild(panel, 5000);
    panel->setSettingPanel(false, true, 4);
    runScene(activity);

    engine::MenuItemImage* next = panel->getNextButton();
    panel->NextButtonEffect();
    // The first step of an action uses no time.
    testsupport::runFrames(1);
    // Each half of the pulse lasts 0.3 s: after 0.3 s and 0.9 s the scale is 0.9 * POSM, after 0.6
    // s and 1.2 s it is back at POSM. Two full pulses show that it repeats and does not drift.
    for (int half = 1; half <= 4; ++half) {
        testsupport::runSeconds(0.3f);
        EXPECT_NEAR(next->getScaleX(), half % 2 ? 0.9f * POSM() : POSM(), 1e-4) << half;
        EXPECT_FLOAT_EQ(next->getScaleX(), next->getScaleY());
    }
}

// Every activity hides its back item; pressed all the same it leaves for the previous
// activity and hides the activity's done button.
TEST_F(ScreensTest, BackLeavesForThePreviousActivityOnce) {
    engine::Layer* activity = engine::Layer::create();
    // A plain node is enough for the done button, since the panel finds it in its parent by
    // kDoneMenuTag.
    engine::Node* done = engine::Node::create();
    activity->addChild(done, 500, kDoneMenuTag);
    SettingPanel* panel = SettingPanel::create();
    activity->addChild(panel, 5000);
    panel->setSettingPanel(true, true, 4);
    activity->scheduleOnce(
        "Hint", [](float) { engine::log("hint"); }, 1.0f);
    runScene(activity);
    activity->setTouchEnabled(true);
    activity->setKeypadEnabled(true);
    // The target is worked out from this global, so it is set before the press: the activity
    // before make-up is the spa.
    Which_Character = kMakeUp;
    trace.clear();

    panel->ActionOnSettingPanel(panel->getBackButton());
    // The second press is still logged with its tag, but must not step back again: that would stop
    // the effects twice and move Which_Character past the spa.
    panel->ActionOnSettingPanel(panel->getBackButton());

    EXPECT_EQ(trace.count("log TAG NO : 1005"), 2);
    EXPECT_EQ(trace.count("log PREVIOUS"), 1);
    EXPECT_EQ(trace.count("audio effect-stop-all"), 1);
    // The global already names the spa right after the press, while the old activity is still the
    // running scene.
    EXPECT_EQ(Which_Character, kSpa);
    EXPECT_FALSE(done->isVisible());
    EXPECT_FALSE(activity->isTouchEnabled());
    EXPECT_FALSE(activity->isKeypadEnabled());
    EXPECT_FALSE(panel->getMenu()->isVisible());
    // The pending hint has to be cancelled at the press, or it could fire while the activity is on
    // its way out.
    EXPECT_FALSE(activity->isScheduled("Hint"));

    // The scene change is delayed after the press. The extra frame lets the director take up the
    // transition.
    testsupport::runSeconds(0.5f);
    testsupport::runFrames(1);
    ASSERT_TRUE(director().getRunningScene()->isTransition());
    auto* fade = static_cast<engine::TransitionRoundFade*>(director().getRunningScene());
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // The spa is built once the fade is black and this activity has gone with its pictures.
    EXPECT_EQ(fade->getIncomingScene(), nullptr);
    // This carries the 0.5 s fade past its middle at 0.25 s but not to its end, so the old scene
    // is gone, the new one is built and the fade is still running.
    testsupport::runSeconds(0.3f);
    ASSERT_EQ(director().getRunningScene(), fade);
    EXPECT_EQ(fade->getOutgoingScene(), nullptr);
    ASSERT_NE(fade->getIncomingScene(), nullptr);
    EXPECT_EQ(fade->getIncomingScene()->getTraceName(), "SpaView");
    EXPECT_FALSE(trace.has("log hint"));
}

TEST_F(ScreensTest, ReplaceScreenOutsideTheChainDoesNothing) {
    engine::Layer* activity = engine::Layer::create();
    SettingPanel* panel = SettingPanel::create();
    activity->addChild(panel);
    engine::Scene* scene = runScene(activity);
    for (int number : {0, 5, -1}) {
        Which_Character = number;
        panel->replaceScreen();
        testsupport::runFrames(2);
        // The same scene pointer after two frames means that no replacement was handed to the
        // director.
        EXPECT_EQ(director().getRunningScene(), scene) << number;
    }
}

// ---- the activities

struct ActivityCase {
    const char* name;
    std::function<engine::Layer*()> create;
    // The address of the global, not its value, so that each check reads what the last create or
    // release left there.
    SettingPanel** global;
};

// A restarted activity builds its new scene before the old one goes; the old one must not take
// the new panel with it, and the last one leaves no pointer to a freed panel behind.
TEST_F(ScreensTest, AnActivitysPanelGlobalLastsAsLongAsItsPanel) {
    const ActivityCase cases[] = {
        {"HairSalon", [] { return static_cast<engine::Layer*>(HairSalon::create()); },
         &HairSalonSetting},
        {"SpaView", [] { return static_cast<engine::Layer*>(SpaView::create()); }, &SpaSetting},
        {"MakeUpView", [] { return static_cast<engine::Layer*>(MakeUpView::create()); },
         &MakeupSetting},
        {"DressupView", [] { return static_cast<engine::Layer*>(DressupView::create()); },
         &DressupSetting},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Layer* first = c.create();
        first->retain();
        ASSERT_NE(*c.global, nullptr);
        EXPECT_EQ((*c.global)->getParent(), first);
        engine::Layer* second = c.create();
        second->retain();
        // Draining drops the references that create left to the pool, so the test's own retains
        // are the last ones. Without it the release below would not destroy the first activity,
        // and the check after it would prove nothing.
        engine::AutoreleasePool::drain();
        first->release();
        ASSERT_NE(*c.global, nullptr);
        // The first activity's end may clear the global only if it still points to that activity's
        // own panel; by now it points to the second one's.
        EXPECT_EQ((*c.global)->getParent(), second);
        second->release();
        EXPECT_EQ(*c.global, nullptr);
    }
}

// ---- the level screen

TEST_F(ScreensTest, AnActivityNumberOutsideTheChainOpensOnTheHairSalon) {
    Which_Character = 7;
    LevelScreen* level = LevelScreen::create();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(trace.has("log LevelScreen: no activity 7, opening on the hair salon"));
    // The number is corrected in the global itself, not only in what the screen shows.
    EXPECT_EQ(Which_Character, kHairSalon);
    EXPECT_EQ(temp1, 4);
    EXPECT_EQ(temp2, 1);
    int front = 0;
    for (engine::Node* child : level->getChildren()) {
        if (child->getLocalZOrder() == 10) {
            ++front;
            EXPECT_EQ(child->getName(), "Level_HairView.png");
        }
    }
    // Exactly one child at z-order 10 is required. With none, the name check inside the loop would
    // never have run.
    EXPECT_EQ(front, 1);
}

// ---- the main screen

TEST_F(ScreensTest, ACaptureThatCannotBeSavedSaysSoAndStillOffersTheShareSheet) {
    // A writable folder below a plain file cannot be made.
    const std::string blocker = dataDir_ + "/blocker";
    // The temporary stream closes at the end of this statement, so the plain file is on disk
    // before a path below it is used.
    std::ofstream(blocker) << "not a folder";
    engine::FileUtils::getInstance().setWritablePath(blocker + "/data");

    MainScreen* screen = MainScreen::create();
    ASSERT_NE(screen, nullptr);
    runScene(screen);
    trace.clear();
    engine::Node* share = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        // The share item is not a direct child of the screen: it sits under the node at z-order 50
        // and is found there by its tag.
        if (child->getLocalZOrder() == 50)
            share = child->getChildByTag(kSettingShareTag);
    }
    ASSERT_NE(share, nullptr);
    screen->ActionOnSettingPanel(share);

    EXPECT_FALSE(trace.has("log Image Captured Successfully"));
    // The failure is reported once and does not end the handler: the two Java calls checked below
    // still go out, the first with the picture's file name.
    EXPECT_EQ(trace.startingWith("log Image Capture Failed").size(), 1u);
    EXPECT_TRUE(
        trace.has("java com/plumvale/jni/AndroidJNI.SaveImageAndroidJNI \"Image_Save.png\""));
    EXPECT_TRUE(trace.has("java com/tarnwick/velmora/Velmora.showMore"));
}

}  // namespace
