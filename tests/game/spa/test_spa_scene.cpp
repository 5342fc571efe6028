// The spa scene driven by touches: the edge cases of its tools that a scenario would need many
// lines for, and the faults the scene mends (bounded tables, the last two pimples in one move,
// finished masks that end the move, empty groups, a second finger, a cancelled touch).
#include <cmath>
#include <string>
#include <vector>

#include "../test_frame_fixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/SettingPanel.h"
#include "spa/SpaView.h"

// Reads the scene's members for the tests.
struct SpaViewProbe {
    static engine::Sprite* pimpleHead(SpaView& v, int k) { return v.pimpleHeads[k]; }
    static engine::Sprite* pimpleBase(SpaView& v, int k) { return v.pimpleBases[k]; }
    static int pimples(SpaView& v) { return v.pimpleCount; }
    static int hairs(SpaView& v) { return v.eyebrowHairCount; }
    static engine::Sprite* hair(SpaView& v, int l) { return v.eyebrowHairs[l]; }
    static engine::Sprite* eyePad(SpaView& v, int i) { return v.eyePads[i]; }
    static engine::Sprite* cucumberTarget(SpaView& v, int i) { return v.cucumberTargets[i]; }
    static engine::Sprite* tool(SpaView& v, spa::PanelTool t) { return v.tool(t); }
    static engine::Node* showerParticle(SpaView& v) { return v.showerParticle; }
    static engine::Sprite* dotDirt2(SpaView& v) { return v.dotDirt2; }
    static void setSubtask(SpaView& v, int n) { v.subtaskDone[n] = 1; }
    // The sub-task and its tool's finished flag, as if the tool had never finished.
    static void clearSubtask(SpaView& v, int n, int toolId) {
        v.subtaskDone[n] = 0;
        v.toolDone[toolId] = 0;
    }
    static bool toolDone(SpaView& v, int id) { return v.toolDone[id] != 0; }
    static engine::Menu* dropDown(SpaView& v, int i) { return v.dropDownMenus[i]; }
};

namespace {

using spa::PanelTool;

// The layer is squeezed to 0.8 about its centre and lowered by 90: a layer point's place on
// the screen, where a finger must go to touch it.
float screenY(float layerY) {
    return 0.8f * layerY + 12.4f;
}

class SpaSceneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
        // Nobody looks at the screen here; the reveal texture still draws.
        engine::Director::getInstance().getRenderer().setScreenDrawing(false);
    }

    // The scene as a player meets it: touches and the back key come on 2.5 s after set-up.
    SpaView& open() {
        view_ = SpaView::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view_);
        engine::Director::getInstance().runWithScene(scene);
        testsupport::runSeconds(2.6f);
        return *view_;
    }

    // Finger `f` at the GL point (x, y), through the director as a player's finger goes.
    void down(float x, float y, int f = 0) {
        at_[f] = {x, y};
        fingerDown(f, at_[f]);
    }
    void move(float x, float y, int f = 0) {
        at_[f] = {x, y};
        fingerMove(f, at_[f]);
    }
    // A tool sent home runs its flight and cannot be taken until it lands: a few frames pass.
    void up(int f = 0) {
        lift(f);
        testsupport::runFrames(19);
    }
    void lift(int f = 0) { fingerUp(f, at_[f]); }
    void cancel(int f = 0) {
        fingerCancel(f, at_[f]);
        testsupport::runFrames(20);
    }

    // Takes the panel object at layer point (x, y).
    void take(float x, float layerY) { down(x, screenY(layerY)); }
    void nextStage() {
        take(712, 80);
        up();
        testsupport::runFrames(30);
    }
    // Zigzag rows over the face, the finger where the tool with that offset covers every marker.
    void sweep(float y0, float y1, float ystep, float x0, float x1, float xstep) {
        bool forward = true;
        for (float y = y0; y <= y1; y += ystep) {
            for (float i = 0; i <= (x1 - x0) / xstep; ++i)
                move(forward ? x0 + i * xstep : x1 - i * xstep, y);
            forward = !forward;
        }
    }
    void paintBubbles() {
        take(261, 161);
        sweep(170, 610, 35, 215, 600, 25);
        up();
    }
    void rinse(float stageShowerX) {
        take(stageShowerX, 120);
        sweep(210, 670, 55, 220, 600, 40);
        up();
    }
    int covered() const { return view_->getHiddenPoints().coveredCount(); }

    SpaView* view_ = nullptr;
    engine::Vec2 at_[2];  // where each finger is
};

TEST_F(SpaSceneTest, RinsingBeforeTheBubblesAreCompleteCountsNothingAndUndoesThem) {
    SpaView& spa = open();
    take(261, 161);
    sweep(170, 400, 35, 215, 600, 25);  // the lower half of the face
    up();
    take(261, 161);
    const int bubbles = covered();
    ASSERT_GT(bubbles, 40);
    up();
    take(570, 120);  // the shower, early
    ASSERT_EQ(spa.getCurrentTool(), spa::kShower1);
    EXPECT_EQ(covered(), 0);
    sweep(210, 670, 55, 220, 600, 40);
    EXPECT_EQ(covered(), 0);
    EXPECT_FALSE(spa.isSubtaskDone(2));
    up();
    take(261, 161);  // the bubbles start again from what the shower left
    ASSERT_EQ(spa.getCurrentTool(), spa::kBubbleBrush);
    EXPECT_LT(covered(), bubbles / 4);
    up();
}

TEST_F(SpaSceneTest, AToolTakenAgainStartsFromItsOwnMarks) {
    open();
    take(261, 161);
    sweep(170, 400, 35, 215, 600, 25);
    const int bubbles = covered();
    up();
    take(570, 120);  // the shower, taken and let go without a move
    EXPECT_EQ(covered(), 0);
    up();
    take(261, 161);
    EXPECT_EQ(covered(), bubbles);
    up();
}

TEST_F(SpaSceneTest, BubblesThenRinseFinishTheFirstTwoSubtasks) {
    SpaView& spa = open();
    paintBubbles();
    EXPECT_TRUE(spa.isSubtaskDone(1));
    EXPECT_TRUE(trace.has("log 165 of 165"));
    rinse(570);
    EXPECT_TRUE(spa.isSubtaskDone(2));
    EXPECT_EQ(spa.getCurrentTool(), spa::kNoTool);
}

TEST_F(SpaSceneTest, TwoNextPressesWithinTheSlideMoveOneStage) {
    SpaView& spa = open();
    take(712, 80);
    lift();
    testsupport::runFrames(20);  // 0.33 s
    take(712, 80);
    lift();
    EXPECT_EQ(spa.getStage(), 2);
    testsupport::runFrames(6);
    take(712, 80);
    lift();
    EXPECT_EQ(spa.getStage(), 3);
}

TEST_F(SpaSceneTest, BothCucumbersMustBeWashedInOneShowerMove) {
    SpaView& spa = open();
    nextStage();
    // one slice laid, showered away, then the other: nothing
    take(400, 86);
    move(285, 570);
    up();
    EXPECT_EQ(SpaViewProbe::cucumberTarget(spa, 0)->getRotation(), 1);
    take(610, 120);
    move(300, 300);
    up();
    testsupport::runFrames(40);
    take(482, 86);
    move(476, 570);
    up();
    take(610, 120);
    move(300, 300);
    up();
    testsupport::runFrames(40);
    EXPECT_FALSE(spa.isSubtaskDone(4));
    // both laid, then one shower move washes both
    take(400, 86);
    move(285, 570);
    up();
    take(482, 86);
    move(476, 570);
    up();
    trace.clear();
    take(610, 120);
    move(300, 300);
    EXPECT_TRUE(trace.has("log a==2"));
    EXPECT_TRUE(spa.isSubtaskDone(4));
    up();
}

TEST_F(SpaSceneTest, APadsPictureFollowsTheEyeItLandsUnder) {
    SpaView& spa = open();
    for (int i = 0; i < 3; ++i) nextStage();
    ASSERT_EQ(spa.getStage(), 4);
    take(210, 90);   // the left pad
    move(484, 460);  // lands under the right eye
    up();
    EXPECT_EQ(SpaViewProbe::eyePad(spa, 0)->getName(), "SV_Panel_EyeMarkRemover_R_Use.png");
    take(280, 60);   // the right pad
    move(285, 460);  // under the left eye
    EXPECT_EQ(SpaViewProbe::eyePad(spa, 1)->getName(), "SV_Panel_EyeMarkRemover_L_Use.png");
    EXPECT_TRUE(spa.isSubtaskDone(7));
    up();
}

TEST_F(SpaSceneTest, TheSmootherIgnoresAMarkWhoseHeadIsStillThere) {
    SpaView& spa = open();
    nextStage();
    nextStage();
    const engine::Vec2 p = SpaViewProbe::pimpleBase(spa, 0)->getPosition();
    take(551, 80);
    move(p.x + 120, p.y - 95);
    testsupport::runFrames(12);
    EXPECT_TRUE(SpaViewProbe::pimpleBase(spa, 0)->isVisible());
    up();
}

TEST_F(SpaSceneTest, MovesDuringTheCoolDownDoNothing) {
    SpaView& spa = open();
    nextStage();
    nextStage();
    const engine::Vec2 a = SpaViewProbe::pimpleHead(spa, 0)->getPosition();
    const engine::Vec2 b = SpaViewProbe::pimpleHead(spa, 1)->getPosition();
    take(235, 85);
    move(a.x + 110, a.y - 185);
    EXPECT_FALSE(SpaViewProbe::pimpleHead(spa, 0)->isVisible());
    EXPECT_EQ(SpaViewProbe::tool(spa, PanelTool::pimpleRemover)->getOpacity(), 254);
    move(b.x + 110, b.y - 185);  // still cooling down
    EXPECT_TRUE(SpaViewProbe::pimpleHead(spa, 1)->isVisible());
    testsupport::runFrames(12);  // 0.2 s
    EXPECT_EQ(SpaViewProbe::tool(spa, PanelTool::pimpleRemover)->getOpacity(), 255);
    move(b.x + 110, b.y - 186);
    EXPECT_FALSE(SpaViewProbe::pimpleHead(spa, 1)->isVisible());
    up();
}

// A hair counts as plucked from the move that takes it, whatever its fall does to its opacity
// in the frames after: one quick swipe along the brows plucks them all.
TEST_F(SpaSceneTest, EveryPluckedHairCountsHoweverQuicklyTheyFollowEachOther) {
    for (int framesApart : {1, 2, 0}) {
        SCOPED_TRACE(framesApart);
        SpaView& spa = open();
        for (int i = 0; i < 3; ++i) nextStage();
        const int count = SpaViewProbe::hairs(spa);
        ASSERT_GT(count, 1);
        trace.clear();
        take(552, 91);
        for (int l = 0; l < count; ++l) {
            const engine::Vec2 p = SpaViewProbe::hair(spa, l)->getPosition();
            move(p.x - 73, p.y - 135);
            testsupport::runFrames(framesApart);
        }
        EXPECT_EQ(
            static_cast<int>(trace.startingWith("audio effect-play \"SV_plucker.mp3\"").size()),
            count);
        EXPECT_TRUE(spa.isSubtaskDone(8));
        EXPECT_EQ(trace.startingWith("audio effect-play \"sparkleshort.mp3\"").size(), 1u);
        up();
        engine::Director::getInstance().getRunningScene()->removeAllChildren();
    }
}

// The counter starts at 255 at every take and falls by 5 a rub: 51 rubs bring it to 0 and the
// 52nd finishes, on a first take and on a take after an interrupted rub alike.
TEST_F(SpaSceneTest, TheSteamerAndTheShinerFinishOnThe52ndRubOfATake) {
    struct RubCase {
        const char* tool;
        int toolId, stage;
        float x, layerY;  // where the tool sits in its panel
        int subtask;
    };
    const RubCase cases[] = {
        {"steamer", spa::kSteamer, 5, 384, 170, 10},
        {"shiner", spa::kShinerBrush, 6, 580, 90, 13},
    };
    for (const RubCase& c : cases) {
        SCOPED_TRACE(c.tool);
        SpaView& spa = open();
        for (int i = 1; i < c.stage; ++i) nextStage();
        auto rub = [this](int times) {
            for (int i = 0; i < times; ++i) {
                move(384 + (i % 2) * 4, 520);
                testsupport::runFrames(1);
            }
        };
        for (int before : {0, 30}) {
            SCOPED_TRACE(before);
            if (before > 0) {
                take(c.x, c.layerY);
                testsupport::runFrames(1);
                rub(before);
                up();
            }
            take(c.x, c.layerY);
            testsupport::runFrames(1);
            rub(51);
            EXPECT_FALSE(spa.isSubtaskDone(c.subtask));
            rub(1);
            EXPECT_TRUE(spa.isSubtaskDone(c.subtask));
            up();
            SpaViewProbe::clearSubtask(spa, c.subtask, c.toolId);
        }
    }
}

TEST_F(SpaSceneTest, TheSteamerStartsOverWhenLetGoButTheGlowKeepsItsFade) {
    SpaView& spa = open();
    for (int i = 0; i < 4; ++i) nextStage();
    auto rub = [this](int times) {
        for (int i = 0; i < times; ++i) move(380 + (i % 2) * 3, 420 + (i % 2) * 3);
    };
    take(384, 170);
    rub(30);
    up();
    take(384, 170);
    rub(51);
    EXPECT_FALSE(spa.isSubtaskDone(10));
    rub(1);
    EXPECT_TRUE(spa.isSubtaskDone(10));
    up();

    nextStage();
    take(260, 84);
    for (int i = 0; i < 30; ++i) move(385 + (i % 2) * 3, 460 + (i % 2) * 3);
    up();
    EXPECT_EQ(SpaViewProbe::dotDirt2(spa)->getOpacity(), 255 - 30 * 5);
    take(260, 84);
    for (int i = 0; i < 21; ++i) move(385 + (i % 2) * 3, 460 + (i % 2) * 3);
    EXPECT_EQ(SpaViewProbe::dotDirt2(spa)->getOpacity(), 0);
    EXPECT_FALSE(spa.isSubtaskDone(12));
    move(385, 460);
    EXPECT_TRUE(spa.isSubtaskDone(12));
    up();
}

TEST_F(SpaSceneTest, TheCompletionPlaysOnceTheFrameAfterTheLastSubtaskInAnyOrder) {
    SpaView& spa = open();
    for (int n : {13, 2, 7, 11, 1, 9, 4, 12, 6, 3, 10, 5}) {
        SpaViewProbe::setSubtask(spa, n);
        testsupport::runFrames(1);
    }
    EXPECT_EQ(trace.count("audio effect-play \"PARTICLE 1.mp3\" loop=0 id=1"), 0);
    EXPECT_TRUE(trace.startingWith("audio effect-play \"PARTICLE 1.mp3\"").empty());
    SpaViewProbe::setSubtask(spa, 8);
    EXPECT_TRUE(trace.startingWith("audio effect-play \"PARTICLE 1.mp3\"").empty());
    testsupport::runFrames(1);
    EXPECT_EQ(trace.startingWith("audio effect-play \"PARTICLE 1.mp3\"").size(), 1u);
    SpaViewProbe::setSubtask(spa, 4);  // washing the cucumbers again finishes nothing more
    testsupport::runFrames(10);
    EXPECT_EQ(trace.startingWith("audio effect-play \"PARTICLE 1.mp3\"").size(), 1u);
}

TEST_F(SpaSceneTest, AFinishedSnowMaskEndsTheMoveSoNothingStaysUnderTheFinger) {
    SpaView& spa = open();
    nextStage();
    take(262, 180);
    sweep(170, 610, 35, 215, 600, 25);
    EXPECT_TRUE(spa.isSubtaskDone(3));
    EXPECT_EQ(spa.getCurrentTool(), spa::kNoTool);
    up();
    take(610, 120);
    sweep(210, 670, 55, 220, 600, 40);
    ASSERT_TRUE(SpaViewProbe::toolDone(spa, spa::kShower2));
    // the move that finished the rinse left the water parked, and later moves keep it there
    EXPECT_GT(SpaViewProbe::showerParticle(spa)->getPositionX(), 100000);
    move(300, 300);
    EXPECT_GT(SpaViewProbe::showerParticle(spa)->getPositionX(), 100000);
    up();
}

TEST_F(SpaSceneTest, ASecondFingerNeitherTakesMovesNorReleasesTheTool) {
    SpaView& spa = open();
    take(261, 161);
    ASSERT_EQ(spa.getCurrentTool(), spa::kBubbleBrush);
    down(570, screenY(120), 1);  // the shower under a second finger
    EXPECT_EQ(spa.getCurrentTool(), spa::kBubbleBrush);
    move(300, 300);
    const engine::Vec2 brush = SpaViewProbe::tool(spa, PanelTool::bubbleBrush)->getPosition();
    move(500, 500, 1);
    EXPECT_EQ(SpaViewProbe::tool(spa, PanelTool::bubbleBrush)->getPosition(), brush);
    up(1);
    EXPECT_EQ(spa.getCurrentTool(), spa::kBubbleBrush);
    up(0);
    EXPECT_EQ(spa.getCurrentTool(), spa::kNoTool);
}

TEST_F(SpaSceneTest, ACancelledTouchEndsLikeALiftedFinger) {
    SpaView& spa = open();
    take(570, 120);
    move(300, 300);
    ASSERT_FALSE(trace.startingWith("audio effect-play \"SV_shower.mp3\" loop=1").empty());
    trace.clear();
    cancel();
    EXPECT_EQ(spa.getCurrentTool(), spa::kNoTool);
    EXPECT_FALSE(trace.startingWith("audio effect-stop").empty());
    EXPECT_TRUE(SpaSetting->getMenu()->isVisible());
}

TEST_F(SpaSceneTest, TheDropDownOpensClosesAndTogglesTheSound) {
    SpaView& spa = open();
    spa.method_setting();
    testsupport::runFrames(20);
    engine::Menu* sound = SpaViewProbe::dropDown(spa, 1);
    EXPECT_TRUE(sound->isVisible());
    EXPECT_TRUE(sound->isEnabled());
    EXPECT_EQ(sound->getPosition(), engine::Vec2(170, 870));
    spa.method_setting();
    testsupport::runFrames(20);
    for (int i = 0; i < 5; ++i) {
        engine::Menu* menu = SpaViewProbe::dropDown(spa, i);
        EXPECT_TRUE(menu->isVisible());  // tucked under the settings button
        EXPECT_FALSE(menu->isEnabled());
        EXPECT_EQ(menu->getPosition(), engine::Vec2(80, 870));
    }
    struct SoundCase {
        int before, after;
        const char* line;
    };
    const SoundCase cases[] = {
        {1, 0, "audio music-pause"},
        {0, 1, "audio music-resume"},
        {5, 5, nullptr},
    };
    for (const SoundCase& c : cases) {
        music = c.before;
        trace.clear();
        spa.play_sound();
        EXPECT_EQ(music, c.after);
        if (c.line)
            EXPECT_TRUE(trace.has(c.line)) << c.line;
        else
            EXPECT_TRUE(trace.lines().empty());
    }
}

// ---- layout files the scene must survive

class SpaLayoutTest : public SpaSceneTest {
protected:
    void writeLayout(int pimples, int hairs) {
        useScratchAssets();
        std::string xs, ys;
        auto group = [](const char* name, int count, float x0, float y0) {
            std::string px, py;
            for (int i = 1; i <= count; ++i) {
                px += "<key>" + std::to_string(i) + "</key><real>" + std::to_string(x0) + "</real>";
                py += "<key>" + std::to_string(i) + "</key><real>" + std::to_string(y0) + "</real>";
            }
            return std::string("<key>") + name + "</key><dict><key>PosX</key><dict>" + px +
                   "</dict><key>PosY</key><dict>" + py + "</dict></dict>";
        };
        write("SpaConfig.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" +
                                     group("Pimple", pimples, 300, 420) +
                                     group("EyebrowHair", hairs, 300, 640) + "</dict></plist>");
    }
};

TEST_F(SpaLayoutTest, ExtraPimplesAndHairsAreIgnoredWithOneLineEach) {
    writeLayout(12, 31);
    SpaView& spa = open();
    EXPECT_EQ(SpaViewProbe::pimples(spa), 10);
    EXPECT_EQ(SpaViewProbe::hairs(spa), 29);
    EXPECT_EQ(trace.count("log SpaView: 12 pimples in SpaConfig.plist, only the first 10 are used"),
              1);
    EXPECT_EQ(
        trace.count("log SpaView: 31 eyebrow hairs in SpaConfig.plist, only the first 29 are used"),
        1);
}

TEST_F(SpaLayoutTest, EmptyGroupsAreDoneFromTheStart) {
    writeLayout(0, 0);
    SpaView& spa = open();
    EXPECT_TRUE(spa.isSubtaskDone(5));
    EXPECT_TRUE(spa.isSubtaskDone(6));
    EXPECT_TRUE(spa.isSubtaskDone(8));
    EXPECT_FALSE(spa.isSubtaskDone(1));
}

}  // namespace

// Outside the scratch folder: the real pictures, with two pimples laid on the same spot.
class SpaTwoPimplesTest : public SpaSceneTest {};

TEST_F(SpaTwoPimplesTest, TheLastTwoHeadsTakenInOneMoveStillFinishThePimples) {
    SpaView& spa = open();
    nextStage();
    nextStage();
    const int count = SpaViewProbe::pimples(spa);
    ASSERT_GE(count, 2);
    // all but the last two squeezed one by one
    take(235, 85);
    for (int k = 0; k < count - 2; ++k) {
        const engine::Vec2 p = SpaViewProbe::pimpleHead(spa, k)->getPosition();
        move(p.x + 110, p.y - 185);
        testsupport::runFrames(12);
    }
    // the last two laid on one spot, under the tip together
    engine::Sprite* last = SpaViewProbe::pimpleHead(spa, count - 1);
    engine::Sprite* other = SpaViewProbe::pimpleHead(spa, count - 2);
    last->setPosition(other->getPosition());
    trace.clear();
    const engine::Vec2 p = other->getPosition();
    move(p.x + 110, p.y - 185);
    EXPECT_FALSE(last->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(trace.startingWith("audio effect-play \"SV_pimple_remove.mp3\"").size(), 1u);
    EXPECT_TRUE(spa.isSubtaskDone(6));
    up();
}
