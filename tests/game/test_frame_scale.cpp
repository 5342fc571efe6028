// Screen scaling: the position factors, the shell's banner squeeze and the rule that gives
// every new scene the stored vertical scale.
#include <climits>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"
#include "frame/SceneReplacement.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/demoClass.h"
#include "test_scale_fixture.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}
engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

// A squeeze lasts 0.5 s: 30 frames, and one more for the first step, which uses no time.
constexpr int kSqueezeFrames = 32;

class ScaleTest : public ScaleRuleTest {
protected:
    // A new scene, running from the next frame on.
    engine::Scene* runScene() {
        engine::Scene* scene = FrameTest::runScene();
        EXPECT_EQ(director().getRunningScene(), scene);
        return scene;
    }

    int storeWrites() const { return static_cast<int>(trace.startingWith("store set").size()); }
};

struct WindowCase {
    float width, height;
    float posx, posy;
};

TEST_F(ScaleTest, PositionFactorsFollowTheWindowSize) {
    const WindowCase cases[] = {
        {768, 1024, 1.0f, 1.0f},                  // the design area
        {1536, 2048, 2.0f, 2.0f},                 // portrait, twice as large
        {320, 480, 320 / 768.0f, 480 / 1024.0f},  // portrait, another aspect
        {768, 1366, 1.0f, 1366 / 1024.0f},        // tall portrait
        {1024, 768, 1.0f, 1.0f},                  // landscape design area
        {2048, 1536, 2.0f, 2.0f},                 // landscape, twice as large
        {1366, 768, 1366 / 1024.0f, 1.0f},        // wide landscape
        {1024, 1024, 1.0f, 1.0f},                 // square: both sides over 1024
        {512, 512, 0.5f, 0.5f},
    };
    for (const WindowCase& c : cases) {
        director().getOpenGLView()->setDesignResolutionSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_FLOAT_EQ(POSX(), c.posx);
        EXPECT_FLOAT_EQ(POSY(), c.posy);
        EXPECT_FLOAT_EQ(POSM(), (c.posx + c.posy) / 2);
    }
}

TEST(ParseLeadingInt, ReadsLikeTheCLibrary) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"89", 89},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"-5", -5},
        {"  7", 7},
        {"+3", 3},
        {"12.7", 12},
        {"0x10", 0},
        {nullptr, 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseLeadingInt(c.text), c.value) << (c.text ? c.text : "(null)");
    }
}

TEST_F(ScaleTest, SqueezeBeforeAnySceneOnlyRemembersTheValue) {
    ScaleMyView("89");
    EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_EQ(storeWrites(), 0);
    EXPECT_TRUE(trace.has("log 89 View Scale"));

    // The next scene still takes the stored ratio.
    engine::Scene* scene = runScene();
    EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
}

struct SqueezeCase {
    const char* value;
    int n;
    float scale;
};

TEST_F(ScaleTest, SqueezeShrinksTheRunningSceneTowardsItsTopEdge) {
    const SqueezeCase cases[] = {
        {"89", 89, 0.91f},
        {"", 0, 0.02f},
        {"abc", 0, 0.02f},
        {"49", 49, 0.51f},
    };
    for (const SqueezeCase& c : cases) {
        SCOPED_TRACE(c.value);
        store().setFloatForKey(StoreKey::ScaleRatio, 1.0f);
        engine::Scene* scene = runScene();
        trace.clear();
        ScaleMyView(c.value);
        testsupport::runFrames(kSqueezeFrames);

        const float expected = static_cast<float>((c.n + 1) / 100.0 + 0.01);
        EXPECT_FLOAT_EQ(expected, c.scale);
        EXPECT_EQ(scene->getScaleY(), expected);
        EXPECT_EQ(scene->getScaleX(), 1.0f);
        EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
        EXPECT_EQ(store().getFloatForKey(StoreKey::ScaleRatio), expected);
        char logged[64];
        std::snprintf(logged, sizeof logged, "log Scale : %f", expected);
        EXPECT_EQ(trace.count(logged), 2);  // s, then the value read back from the store
        EXPECT_EQ(trace.count("store flush"), 1);
        EXPECT_TRUE(trace.has("log " + std::to_string(c.n) + " View Scale"));
    }
}

TEST_F(ScaleTest, SqueezeWithTheBannerAtTheTopPinsTheBottomEdge) {
    store().setBoolForKey(StoreKey::AdGravityBottom, false);
    engine::Scene* scene = runScene();
    trace.clear();
    ScaleMyView("89");
    testsupport::runFrames(kSqueezeFrames);
    EXPECT_TRUE(trace.has("log Scale :e 90.000000"));
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(scene->getScaleY(), 0.91f);
}

// The squeeze compares the float it computes with the float the finished action left on the
// scene: for every value the shell may send, the second identical call must store nothing.
TEST_F(ScaleTest, SameValueTwiceStoresNothingTheSecondTime) {
    engine::Scene* scene = runScene();
    for (int n = -1; n <= 150; n++) {
        const std::string value = std::to_string(n);
        SCOPED_TRACE(value);
        ScaleMyView(value.c_str());
        testsupport::runFrames(kSqueezeFrames);
        trace.clear();
        ScaleMyView(value.c_str());
        EXPECT_EQ(storeWrites(), 0);
        EXPECT_EQ(scene->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ScaleTest, ANewValueReplacesASqueezeStillRunning) {
    engine::Scene* scene = runScene();
    ScaleMyView("89");
    testsupport::runFrames(10);
    ScaleMyView("49");
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1);
    testsupport::runFrames(kSqueezeFrames);
    EXPECT_EQ(scene->getScaleY(), 0.51f);
    EXPECT_EQ(store().getFloatForKey(StoreKey::ScaleRatio), 0.51f);
}

TEST_F(ScaleTest, EveryNewSceneTakesTheStoredRatioAboutItsCentre) {
    store().setFloatForKey(StoreKey::ScaleRatio, 0.5f);
    engine::Scene* first = runScene();
    EXPECT_EQ(first->getScaleY(), 0.5f);

    first->runAction(engine::RotateBy::create(10.0f, 90.0f));
    first->retain();
    engine::Scene* second = engine::Scene::create();
    director().replaceScene(second);
    // The outgoing scene stops its actions and stands at full height again.
    EXPECT_EQ(first->getNumberOfRunningActions(), 0);
    EXPECT_EQ(first->getScaleY(), 1.0f);
    EXPECT_EQ(second->getScaleY(), 0.5f);
    EXPECT_EQ(second->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    first->release();
    testsupport::runFrames(1);
    EXPECT_EQ(director().getRunningScene(), second);
}

TEST_F(ScaleTest, SqueezeThenSceneSwitchShowsTheNewSceneSqueezed) {
    runScene();
    ScaleMyView("89");
    testsupport::runFrames(kSqueezeFrames);
    engine::Scene* next = engine::Scene::create();
    director().replaceScene(next);
    testsupport::runFrames(1);
    EXPECT_EQ(next->getScaleY(), 0.91f);
    EXPECT_EQ(next->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

}  // namespace
