// Points and sizes from a host that no screen can have: touches that are not finite or lie far
// off the frame are dropped with one log line (an end still lifts the finger, at its last
// point), and frame sizes that are not positive are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/Director.h"
#include "test_scene_support.h"

namespace {

using scenetest::Journal;
using scenetest::RecordingLayer;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class OutsidePointsTest : public scenetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = RecordingLayer::create("Screen", &journal);
        layer->setTouchEnabled(true);
        run(scenetest::sceneWith(layer));
        journal.events.clear();
    }

    Journal journal;
    RecordingLayer* layer = nullptr;
};

TEST_F(OutsidePointsTest, ABeginningNoScreenCanReportIsDroppedWithOneLine) {
    const struct {
        const char* what;
        float x, y;
    } cases[] = {
        {"not a number", kNaN, 100},
        {"infinite", 100, -kInf},
        {"1e38 pixels away", 1e38f, 1e38f},
        {"a million and one pixels away", -1000001, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        journal.events.clear();
        director().handleTouchesBegin(0, c.x, c.y);
        director().handleTouchesMove(0, c.x, c.y);
        director().handleTouchesEnd(0, c.x, c.y);
        EXPECT_TRUE(journal.events.empty());
        const std::vector<std::string> logs = trace.on("log");
        ASSERT_EQ(logs.size(), 3u);
        EXPECT_EQ(logs[0].rfind("Touch 0 dropped by touchesBegin: (", 0), 0u) << logs[0];
        EXPECT_EQ(logs[1].rfind("Touch 0 dropped by touchesMove: (", 0), 0u) << logs[1];
    }
    // A point off the frame that a finger dragged out of the window can have still counts.
    director().handleTouchesBegin(0, -300, 5000);
    EXPECT_EQ(journal.events, std::vector<std::string>{"Screen began"});
}

TEST_F(OutsidePointsTest, AFingerThatEndsAtNoPointLiftsAtItsLastOne) {
    director().handleTouchesBegin(0, 100, 200);
    director().handleTouchesMove(0, kNaN, kNaN);  // dropped: the finger stays at (100, 200)
    director().handleTouchesMove(0, 110, 210);
    director().handleTouchesEnd(0, kInf, kInf);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"Screen began", "Screen moved", "Screen ended"}));
    EXPECT_TRUE(std::isfinite(layer->lastLocation.x) && std::isfinite(layer->lastLocation.y));
    EXPECT_EQ(layer->lastLocation, director().convertToGL(engine::Vec2(110, 210)));
    // The same for a cancel, and the finger is free again afterwards.
    director().handleTouchesBegin(1, 50, 60);
    director().handleTouchesCancel(1, kNaN, 0);
    EXPECT_EQ(journal.events.back(), "Screen cancelled");
    EXPECT_EQ(layer->lastLocation, director().convertToGL(engine::Vec2(50, 60)));
    journal.events.clear();
    director().handleTouchesEnd(1, 50, 60);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(OutsidePointsTest, FrameSizesThatAreNotPositiveAreRefused) {
    engine::GLView* view = director().getOpenGLView();
    view->setFrameSize(600, 800);
    for (const engine::Size bad : {engine::Size(0, 0), engine::Size(-5, 800),
                                   engine::Size(600, kNaN), engine::Size(kInf, 10)}) {
        trace.clear();
        view->setFrameSize(bad.width, bad.height);
        EXPECT_EQ(view->getFrameSize(), engine::Size(600, 800));
        ASSERT_EQ(trace.on("log").size(), 1u);
        EXPECT_NE(trace.on("log")[0].find("it stays 600 x 800"), std::string::npos);
    }
    // Touches still map onto the design area.
    const engine::Vec2 gl = director().convertToGL(engine::Vec2(300, 400));
    EXPECT_FLOAT_EQ(gl.x, 384);
    EXPECT_FLOAT_EQ(gl.y, 512);
}

}  // namespace
