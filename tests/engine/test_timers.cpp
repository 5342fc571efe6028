// Timers: once, every interval and every frame; keys that replace; callbacks that change the
// timers or remove their own node; timers that wait for their scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scheduler.h"
#include "test_scene_support.h"

namespace {

using engine::Node;
using scenetest::RecordingNode;

class TimerTest : public scenetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(scenetest::sceneWith(engine::Layer::create()));
        node = Node::create();
        scene->addChild(node);
    }
    // The frames (counted from 1) on which `calls` grew, over `count` frames.
    std::vector<int> framesWithCalls(const int& calls, int count, float dt = scenetest::kFrame) {
        std::vector<int> hits;
        for (int frame = 1; frame <= count; ++frame) {
            const int before = calls;
            frames(1, dt);
            if (calls != before)
                hits.push_back(frame);
        }
        return hits;
    }
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(TimerTest, AOnceTimerFiresOnceAfterItsDelay) {
    struct Case {
        float delay;
        int frame;
    };
    const Case cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.5f, 30}, {2.5f, 150}};
    for (const Case& c : cases) {
        int calls = 0;
        node->scheduleOnce(
            "once", [&calls](float) { ++calls; }, c.delay);
        EXPECT_EQ(framesWithCalls(calls, 200), std::vector<int>{c.frame}) << c.delay;
        EXPECT_FALSE(node->isScheduled("once"));
    }
}

TEST_F(TimerTest, RepeatingTimersKeepTheirRhythmWithOneCallAFrameAtMost) {
    int calls = 0;
    node->schedule(
        "tenth", [&calls](float) { ++calls; }, 0.1f);
    EXPECT_EQ(framesWithCalls(calls, 30), (std::vector<int>{6, 12, 18, 24, 30}));
    node->unschedule("tenth");

    // Every frame.
    calls = 0;
    std::vector<float> given;
    node->schedule(
        "frame",
        [&](float dt) {
            ++calls;
            given.push_back(dt);
        },
        0);
    EXPECT_EQ(framesWithCalls(calls, 3).size(), 3u);
    EXPECT_FLOAT_EQ(given.front(), scenetest::kFrame);
    node->unschedule("frame");

    // Long frames: the interval is subtracted, so the lost calls come one a frame later on.
    calls = 0;
    node->schedule(
        "tenth", [&calls](float) { ++calls; }, 0.1f);
    framesWithCalls(calls, 2, 0.35f);  // 0.7 s in two frames: two calls, 0.5 s owed
    EXPECT_EQ(calls, 2);
    framesWithCalls(calls, 5, 0.0f);  // no time passes, the owed calls come one a frame
    EXPECT_EQ(calls, 7);
    framesWithCalls(calls, 3, 0.0f);
    EXPECT_EQ(calls, 7);
}

TEST_F(TimerTest, ScheduleUpdateCallsUpdateEveryFrameWithTheFrameTime) {
    RecordingNode* recorder = RecordingNode::create("r", nullptr);
    scene->addChild(recorder);
    recorder->scheduleUpdate();
    recorder->scheduleUpdate();  // twice is still once a frame
    frames(3);
    EXPECT_EQ(recorder->updates, (std::vector<float>(3, scenetest::kFrame)));
    recorder->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(recorder->updates.size(), 3u);
}

TEST_F(TimerTest, SchedulingAKeyAgainReplacesItsTimer) {
    std::vector<std::string> calls;
    node->schedule(
        "k", [&calls](float) { calls.push_back("first"); }, 0);
    node->scheduleOnce(
        "k", [&calls](float) { calls.push_back("second"); }, 0.05f);
    frames(10);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    node->schedule(
        "a", [&calls](float) { calls.push_back("a"); }, 0);
    node->schedule(
        "b", [&calls](float) { calls.push_back("b"); }, 0);
    node->unscheduleAllCallbacks();
    frames(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TimerTest, CallbacksMayChangeTimersAndRemoveTheirOwnNode) {
    std::vector<std::string> calls;
    // Reschedules its own key from inside, then stops itself.
    int rounds = 0;
    std::function<void(float)> again = [&](float) {
        calls.push_back("again");
        if (++rounds < 3) {
            node->scheduleOnce("again", again, 0);
        }
    };
    node->scheduleOnce("again", again, 0);
    // Unschedules a sibling timer that comes later in this very frame.
    node->schedule(
        "killer",
        [&](float) {
            calls.push_back("killer");
            node->unschedule("victim");
            node->unschedule("killer");
        },
        0);
    node->schedule(
        "victim", [&](float) { calls.push_back("victim"); }, 0);
    frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"again", "killer", "again", "again"}));

    // Removes (and so destroys) its own node, and schedules on another node meanwhile.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    frames(1);  // only the scene holds it now
    calls.clear();
    doomed->schedule(
        "suicide",
        [&calls, doomed, this](float) {
            calls.push_back("suicide");
            node->scheduleOnce(
                "later", [&calls](float) { calls.push_back("later"); }, 0);
            doomed->removeFromParent();
        },
        0);
    doomed->schedule(
        "after", [&calls](float) { calls.push_back("after"); }, 0);
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"suicide", "later"}));
}

TEST_F(TimerTest, TimersWaitWhileTheirSceneIsNotRunning) {
    engine::Scene* waiting = scenetest::sceneWith(engine::Layer::create());
    waiting->retain();  // frames drain the pool
    Node* child = Node::create();
    waiting->addChild(child);
    int calls = 0;
    child->scheduleOnce(
        "armed", [&calls](float) { ++calls; }, 0.1f);
    frames(30);
    EXPECT_EQ(calls, 0);
    director().replaceScene(waiting);
    // The scene enters at the end of the next frame; 0.1 s is six frames after that.
    EXPECT_EQ(framesWithCalls(calls, 10), std::vector<int>{7});
    waiting->release();
}

TEST_F(TimerTest, ADestroyedNodeIsNeverCalledBack) {
    int calls = 0;
    {
        Node* loose = Node::create();  // not in a scene: its timer waits, then it goes
        loose->schedule(
            "t", [&calls](float) { ++calls; }, 0);
        EXPECT_EQ(director().getScheduler().timerCount(), 1u);
    }
    frames(1);  // the pool releases the node: its timer goes with it
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    frames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
