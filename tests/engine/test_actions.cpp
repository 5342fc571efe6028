// Actions: the frame arithmetic (first step at t = 0, the frame an action ends on), the
// composites (sequence, spawn, repeats), the short way of rotate-to, blink, easing, frame
// animation, and actions that stop or remove their own node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "test_scene_support.h"

namespace {

using engine::Node;
using engine::Vec2;

// Tests start actions on a node of a running scene, advance the engine by a counted number of
// frames and compare the node's state with values worked out by hand. The counts rest on one rule:
// after runAction, frame n stands at (n - 1) / 60 s, so an action of D seconds ends on frame 60 x
// D + 1. The fixture makes a new scene and node for each test. Where one test runs several cases
// on the same node, it puts the measured property back first, because an action starts from
// whatever the last one left.
class ActionTest : public scenetest::EngineTest {
protected:
    // The base set-up comes first because the scene is run on the engine it prepares. The node has
    // to be in the running scene, since actions of a node outside it are held and would never
    // step.
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(scenetest::sceneWith(engine::Layer::create()));
        node = Node::create();
        scene->addChild(node);
    }
    // Frames until the node has no running action (1 = the first frame after runAction).
    int framesUntilDone(int limit = 1000) {
        // The frame is run before the count is looked at, so the result is at least 1 even when
        // nothing was running. A caller that has already spent frames must add them itself.
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (node->getNumberOfRunningActions() == 0)
                return frame;
        }
        // -1 means the limit ran out, which is what a forever repeat would give. It matches no
        // expected frame number, so a comparison with it fails instead of hanging the test.
        return -1;
    }
    // Both pointers are plain and unretained: the node lives as a child of the scene. A test that
    // removes the node must not use the pointer, or framesUntilDone, afterwards.
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, AnIntervalTakesNoTimeOnItsFirstFrameAndEndsWhenTheArithmeticSays) {
    struct Case {
        float duration;
        int doneOnFrame;
    };
    // Frame 1 applies t = 0; each later frame adds 1/60 s.
    const Case cases[] = {{0.3f, 19}, {0.0f, 1}, {1.0f / 60.0f, 2}, {0.5f, 31}, {1.5f, 91}};
    for (const Case& c : cases) {
        // The previous case ended at x = 60, the same target, so without this reset the
        // first-frame check would see 60 instead of 0.
        node->setPosition(Vec2(0, 0));
        node->runAction(engine::MoveTo::create(c.duration, Vec2(60, 0)));
        frames(1);
        if (c.duration > 0) {
            EXPECT_EQ(node->getPositionX(), 0) << "first frame of " << c.duration;
            EXPECT_EQ(node->getNumberOfRunningActions(), 1);
        }
        // One frame has been spent already. For 0.3 s framesUntilDone returns 18, which makes 19;
        // the zero-length move is over by now, and asking again would count a frame too many.
        const int done = node->getNumberOfRunningActions() == 0 ? 1 : 1 + framesUntilDone();
        EXPECT_EQ(done, c.doneOnFrame) << c.duration;
        EXPECT_EQ(node->getPositionX(), 60) << c.duration;
    }
}

TEST_F(ActionTest, ASequenceEndsOnTheFrameOfOneActionOfItsTotalDuration) {
    // Each split adds up to 0.3 s, which is 18 steps of 1/60 s after the frame at t = 0, so frame
    // 19 whatever the number of parts. A sequence that spent a frame on each hand-over would end
    // later for the longer splits.
    const std::vector<std::vector<float>> splits = {
        {0.1f, 0.2f}, {0.05f, 0.05f, 0.1f, 0.1f}, {0.3f}};
    for (const auto& parts : splits) {
        std::vector<engine::FiniteTimeAction*> steps;
        // Each part moves by as many units as it lasts seconds, so the parts add up to x = 0.3
        // however the time is divided, and a skipped or cut-off part shows in the position.
        for (float d : parts) steps.push_back(engine::MoveBy::create(d, Vec2(d, 0)));
        auto* sequence = engine::Sequence::create(steps);
        EXPECT_FLOAT_EQ(sequence->getDuration(), 0.3f);
        node->setPosition(Vec2(0, 0));
        node->runAction(sequence);
        EXPECT_EQ(framesUntilDone(), 19) << parts.size() << " parts";
        EXPECT_NEAR(node->getPositionX(), 0.3f, 1e-5f);
    }
}

TEST_F(ActionTest, CallsAndInstantActionsInASequenceRunOnceInOrder) {
    std::vector<std::string> calls;
    // The list is captured by reference and the name by value: the callbacks run frames later,
    // when this lambda's own parameter is gone but the list is still in scope.
    auto call = [&](const char* name) {
        return engine::CallFunc::create([&calls, name] { calls.push_back(name); });
    };
    node->setVisible(false);
    node->runAction(engine::Sequence::create({
        call("start"),
        engine::Show::create(),
        engine::Place::create(Vec2(7, 8)),
        engine::DelayTime::create(0),
        call("after instants"),
        engine::DelayTime::create(0.1f),
        call("after delay"),
        engine::CallFuncN::create([&calls](Node* n) { calls.push_back("node " + n->getName()); }),
    }));
    // The name is given after the action was started, so "node n" at the end shows that CallFuncN
    // reads the node when it is called, not when the sequence was built.
    node->setName("n");
    frames(1);
    // Everything before the delay ran in the first step, in order.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "after instants"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    // These reach 5/60 s, about 0.083 s, which is still short of the 0.1 s delay, so the list must
    // not have grown.
    frames(5);
    EXPECT_EQ(calls.size(), 2u);
    frames(1);  // 6 frames of 1/60 s after the first: the delay of 0.1 s is over
    EXPECT_EQ(calls,
              (std::vector<std::string>{"start", "after instants", "after delay", "node n"}));
    // Further frames after the end catch a finished sequence that would run its last calls again.
    frames(10);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ASpawnRunsTogetherAndEndsWithItsLongest) {
    // The move ends on frame 7, the fade on frame 16 and the turn on frame 31. The spawn takes the
    // last of these, and the shorter members must keep their end values while the longest goes on.
    node->runAction(engine::Spawn::create({
        engine::MoveBy::create(0.1f, Vec2(10, 0)),
        engine::RotateBy::create(0.5f, 90),
        engine::FadeTo::create(0.25f, 0),
    }));
    EXPECT_EQ(framesUntilDone(), 31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, RepeatsRestartTheirActionAndCarryLeftOverTime) {
    int calls = 0;
    // Three rounds of 0.1 s make 18 steps plus the first frame. If each round began with a frame
    // of its own at t = 0, one round would take 7 frames and the three 21, so 19 shows that the
    // time left over at a round's end goes into the next.
    node->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::MoveBy::create(0.1f, Vec2(1, 0)),
                                  engine::CallFunc::create([&calls] { ++calls; })}),
        3));
    EXPECT_EQ(framesUntilDone(), 19);  // as long as one action of 0.3 s
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-5f);

    // Every round of a forever repeat lasts exactly its duration.
    node->setRotation(0);
    // The angle keeps adding up instead of wrapping at 360. Frame 61 is 1 s and one turn, 30 more
    // frames make 1.5 turns or 540, and the last 510 bring the total to 601 frames, which is 10 s
    // or 3600 degrees. Any drift per round would have added up by then.
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    frames(61);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getRotation(), 540, 1e-3f);
    frames(30 + 60 * 8);
    EXPECT_NEAR(node->getRotation(), 360 * 10, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    // A round of no length happens once a frame, not forever within one.
    int instants = 0;
    // The endless turn has to be stopped by hand, as it never finishes by itself.
    node->stopAllActions();
    node->runAction(
        engine::RepeatForever::create(engine::CallFunc::create([&instants] { ++instants; })));
    frames(5);
    EXPECT_EQ(instants, 5);
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    // The halfway and end values are the raw rotation, which may lie outside 0 to 360 because the
    // turn is added to the start angle. For 350 to 10 the plain difference is -340; a whole turn
    // more makes it +20, so the node passes 360 and ends at 370.
    struct Case {
        float from, to;
        float halfway, end;
    };
    const Case cases[] = {
        {180, 181, 180.5f, 181},  // +1
        {350, 10, 360, 370},      // +20, not -340
        {10, 350, 0, -10},        // -20
        {750, 60, 45, 60},        // the start reduced to 30 first
        {-350, 0, -355, -360},    // -350 is 10 short of 0 going down
        {0, 180, 90, 180},        // half a turn goes the positive way
    };
    for (const Case& c : cases) {
        node->setRotation(c.from);
        node->runAction(engine::RotateTo::create(1.0f, c.to));
        // Frame 31 stands at 30/60 s, half of the one-second turn; the next 30 frames bring it to
        // exactly 1 s.
        frames(31);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f) << c.from << " -> " << c.to;
        frames(30);
        EXPECT_NEAR(node->getRotation(), c.end, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

// Four blinks are eight halves, alternately hidden and shown, with seven changes between them.
// That gives the lower bound of 7; a node that starts out visible may add one more change when the
// blink first hides it.
TEST_F(ActionTest, BlinkTogglesAndRestoresTheOriginalVisibility) {
    for (bool original : {true, false}) {
        node->setVisible(original);
        node->runAction(engine::Blink::create(1.0f, 4));
        int changes = 0;
        bool last = node->isVisible();
        for (int frame = 0; frame < 60; ++frame) {
            frames(1);
            changes += node->isVisible() != last;
            last = node->isVisible();
        }
        EXPECT_GE(changes, 7) << original;
        // The loop stopped at 59/60 s. This 61st frame reaches the full second, where the blink
        // ends and the original visibility has to be back.
        frames(1);
        EXPECT_EQ(node->isVisible(), original);
    }
    // Stopped half way, it still puts the visibility back.
    node->setVisible(true);
    // The returned action is the handle that stopAction needs. After 10 frames the blink stands at
    // 0.15 s of its 1 s, so a stop that did not restore the visibility would leave the node
    // hidden.
    engine::Action* blink = node->runAction(engine::Blink::create(1.0f, 1));
    frames(10);  // in the first half of its one blink: hidden
    EXPECT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

// The expected positions come from the back easing formula itself. At t = 0.5 the ease-in factor
// is 0.25 x (2.70158 x 0.5 - 1.70158), about -0.088, so x is near -8.8, on the far side of the
// start.
TEST_F(ActionTest, BackEasingOvershootsByTheStandardAmount) {
    const float s = 1.70158f;
    const float t = 0.5f;
    node->setPosition(Vec2(0, 0));
    node->runAction(engine::EaseBackIn::create(engine::MoveTo::create(1.0f, Vec2(100, 0))));
    frames(31);
    EXPECT_NEAR(node->getPositionX(), 100 * t * t * ((s + 1) * t - s), 1e-3f);  // behind the start
    EXPECT_LT(node->getPositionX(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);

    // The first move left the node at 100, and a MoveTo starts from where the node is, so without
    // the reset the second would have no distance to cover.
    node->setPosition(Vec2(0, 0));
    node->runAction(engine::EaseBackOut::create(engine::MoveTo::create(1.0f, Vec2(100, 0))));
    frames(49);  // t = 0.8
    // The ease-out is the same curve measured back from the end, so u is -0.2 here. That gives
    // 0.04 x 1.1613 + 1, about 1.046, and x is near 104.6.
    const float u = 0.8f - 1;
    EXPECT_NEAR(node->getPositionX(), 100 * (u * u * ((s + 1) * u + s) + 1), 1e-2f);
    EXPECT_GT(node->getPositionX(), 100);  // past the end before settling
    frames(12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, TurnsAndFadesEndExactlyOnTheirValue) {
    // Taking the short way can leave the end whole turns away from the target. From 33.3 to 270.7
    // is +237.4, more than half a turn, so the node goes down by 122.6 and ends at 270.7 - 360,
    // which is a wholeTurns of -1.
    struct Turn {
        float from, to;
        int wholeTurns;  // the end is exactly `to` and this many turns of 360
    };
    // Starts and ends that float arithmetic cannot carry through start + difference exactly.
    const Turn turns[] = {
        {0.1f, 90, 0},   {33.3f, 270.7f, -1}, {-0.7f, 179.9f, -1},
        {719.9f, 45, 1}, {12.34f, 0, 0},      {359.9f, 0.3f, 1},
    };
    for (const Turn& c : turns) {
        node->setRotation(c.from);
        node->runAction(engine::RotateTo::create(0.25f, c.to));
        framesUntilDone();
        // The comparison is exact on purpose: the last step has to land on the end value itself,
        // as start plus difference may be off in the last bit.
        EXPECT_EQ(node->getRotation(), c.to + 360.0f * static_cast<float>(c.wholeTurns))
            << c.from << " -> " << c.to;
    }
    // A relative turn must equal one float addition of start and amount, with no error gathered
    // over its steps. 720.7 also shows that turns beyond 360 are not reduced.
    for (const float by : {0.1f, -33.3f, 720.7f}) {
        node->setRotation(12.6f);
        node->runAction(engine::RotateBy::create(0.3f, by));
        framesUntilDone();
        EXPECT_EQ(node->getRotation(), 12.6f + by) << by;
    }

    // Opacity is a byte: every step a whole value between the ends, the end itself last.
    for (const int frameCount : {1, 7, 19, 60, 601}) {
        // The duration is frameCount steps long, so with the first frame at t = 0 the fade takes
        // frameCount + 1 frames, which is why the loop below runs up to and including frameCount.
        const float duration = frameCount / 60.0f;
        node->setOpacity(3);
        node->runAction(engine::FadeIn::create(duration));
        // The fade has to start from the opacity the node has, not from 0: a first frame below 3
        // would fail. Over 601 steps the 252 values last more than one frame each, so equal
        // neighbours are allowed but no step back is.
        int previous = 3;
        for (int f = 0; f <= frameCount && node->getNumberOfRunningActions() > 0; ++f) {
            frames(1);
            EXPECT_GE(node->getOpacity(), previous);
            previous = node->getOpacity();
        }
        EXPECT_EQ(node->getOpacity(), 255) << frameCount;
        node->runAction(engine::FadeOut::create(duration));
        framesUntilDone();
        EXPECT_EQ(node->getOpacity(), 0) << frameCount;
        node->runAction(engine::FadeTo::create(duration, 128));
        framesUntilDone();
        EXPECT_EQ(node->getOpacity(), 128) << frameCount;
    }
}

TEST_F(ActionTest, ActionsOfANodeStepInTheOrderTheyWereStarted) {
    // Two moves on one node: the later one is applied last, so it wins every frame.
    node->setPosition(Vec2(0, 0));
    node->runAction(engine::MoveTo::create(0.5f, Vec2(100, 0)));
    node->runAction(engine::MoveTo::create(0.5f, Vec2(0, 200)));
    // Frame 16 stands at 0.25 s, half of both moves. The first alone would put the node at (50,
    // 0); the second, applied after it, leaves (0, 100).
    frames(16);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3f);
    framesUntilDone();
    EXPECT_EQ(node->getPosition(), Vec2(0, 200));

    // Still in order after an earlier one ends and another is added behind the survivors.
    node->runAction(engine::MoveTo::create(0.1f, Vec2(5, 5)));
    // The 0.1 s move ends on frame 7, so after 10 frames this longer one is the survivor. The
    // Place is then queued behind it, and its (-1, -1) must show for that one frame before the
    // move takes over again and ends at (50, 50).
    node->runAction(engine::MoveTo::create(0.5f, Vec2(50, 50)));
    frames(10);
    node->runAction(engine::Place::create(Vec2(-1, -1)));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(-1, -1));
    framesUntilDone();
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
}

TEST_F(ActionTest, ActionsRunOnHiddenNodesAndUnderHiddenParents) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    node->setVisible(false);
    parent->setVisible(false);
    node->runAction(engine::MoveBy::create(0.2f, Vec2(10, 0)));
    child->runAction(engine::FadeOut::create(0.2f));
    // 0.2 s is 12 steps, plus the first frame at t = 0. Visibility affects neither the stepping
    // nor, as the last check shows, is it changed by it.
    frames(13);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, EachActionLandsOnItsEndValue) {
    node->setPosition(Vec2(10, 10));
    node->setScale(2);
    // Each member writes a different property, so the four can run side by side without
    // overwriting one another and each end value can be checked on its own.
    node->runAction(engine::Spawn::create({
        engine::ScaleTo::create(0.2f, 0.5f, 3),
        engine::TintTo::create(0.2f, 10, 20, 30),
        engine::FadeOut::create(0.2f),
        engine::JumpBy::create(0.2f, Vec2(50, 0), 80, 2),
    }));
    frames(7);  // t = 0.5: the middle of the first of two jumps has passed, the second begins
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3f);
    frames(3);  // t = 0.75: the top of the second jump
    EXPECT_NEAR(node->getPositionY(), 90, 1e-3f);
    framesUntilDone();
    EXPECT_EQ(node->getPosition(), Vec2(60, 10));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(node->getOpacity(), 0);

    // ScaleBy multiplies the scale the node has now: 0.5 and 3 become 1 and 6. The fade starts
    // from the 0 and the jump from the (60, 10) that the spawn left behind.
    node->runAction(
        engine::Sequence::create({engine::ScaleBy::create(0.1f, 2), engine::FadeIn::create(0.1f),
                                  engine::JumpTo::create(0.1f, Vec2(0, 0), 5, 1)}));
    framesUntilDone();
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 6);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, ActionsMayStopTheirNodeOrRemoveItFromInside) {
    std::vector<std::string> calls;
    // Without the stop, the second call would follow in the same step, since instant actions take
    // no time. The move started afterwards must go as well, although it has not had its turn in
    // that frame.
    node->runAction(engine::Sequence::create({
        engine::CallFunc::create([&] {
            calls.push_back("stop");
            node->stopAllActions();
        }),
        engine::CallFunc::create([&] { calls.push_back("never"); }),
    }));
    node->runAction(engine::MoveBy::create(1, Vec2(5, 0)));
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // The node goes away in its own action; the sanitizer build sees any use after that.
    Node* doomed = node;
    // The callback holds its own copy of the pointer because the fixture's is cleared before the
    // frames run. The move and the last call stand behind the removal so that a sequence going on
    // after it would be noticed.
    node->runAction(engine::Sequence::create({
        engine::CallFunc::create([&calls, doomed] {
            calls.push_back("remove");
            doomed->removeFromParent();
        }),
        engine::MoveBy::create(1, Vec2(1, 0)),
        engine::CallFunc::create([&] { calls.push_back("never"); }),
    }));
    // This second action would be next in line in the same frame, so it checks that the stepping
    // does not go on to other actions of a node that has just been removed.
    node->runAction(engine::RotateBy::create(1, 90));
    node = nullptr;
    // 70 frames are more than the 61 that the one-second move would need, so the last call would
    // have had time to happen if the sequence had survived.
    frames(70);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "remove"}));
}

TEST_F(ActionTest, ActionsWaitUntilTheirSceneEnters) {
    engine::Scene* waiting = scenetest::sceneWith(engine::Layer::create());
    // The scene is not running yet, so the test keeps its own reference over the 40 frames of
    // waiting and gives it back at the end.
    waiting->retain();
    Node* child = Node::create();
    waiting->addChild(child);
    child->runAction(engine::MoveBy::create(0.5f, Vec2(30, 0)));
    // 40 frames would be enough to finish the 0.5 s move. The action counts as running all the
    // while, yet its time must not pass before the scene enters.
    frames(40);
    EXPECT_EQ(child->getPositionX(), 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1);
    director().replaceScene(waiting);
    frames(1);  // the switch comes after the actions of the frame
    EXPECT_EQ(child->getPositionX(), 0);
    frames(31);  // first step at t = 0, then 0.5 s
    EXPECT_FLOAT_EQ(child->getPositionX(), 30);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    waiting->release();
}

TEST_F(ActionTest, StoppingByTagAndCountingRunningActions) {
    engine::Action* move = engine::MoveBy::create(1, Vec2(1, 0));
    move->setTag(3);
    node->runAction(move);
    node->runAction(engine::RotateBy::create(1, 1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    EXPECT_EQ(node->getActionByTag(3), move);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // A tag that no action carries is ignored: nothing is stopped and the turn goes on.
    node->stopActionByTag(99);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, AnimateShowsEachPictureByNameForItsDelay) {
    testsupport::ScratchFolder folder;
    // The pictures are looked up by bare name, so the assets folder has to point at the scratch
    // folder before the sprite and the animation are made.
    engine::FileUtils::getInstance().setAssetsRoot(folder.path());
    const unsigned char pixel[4] = {255, 255, 255, 255};
    // Three pixels of four bytes each. The different width lets the loop below tell from the
    // content size that f1.png is really shown.
    std::vector<unsigned char> wide(4 * 3 * 1, 255);
    ASSERT_TRUE(engine::savePng(folder.file("f0.png"), pixel, 1, 1));
    ASSERT_TRUE(engine::savePng(folder.file("f1.png"), wide.data(), 3, 1));
    ASSERT_TRUE(engine::savePng(folder.file("f2.png"), pixel, 1, 1));

    // The sprite starts on the middle picture, so a restored original cannot be mistaken for the
    // animation simply staying on its last one, f2.png.
    engine::Sprite* sprite = engine::Sprite::create("f1.png");
    sprite->setPosition(Vec2(5, 5));
    scene->addChild(sprite);
    engine::Animation* animation = engine::Animation::create({"f0.png", "f1.png", "f2.png"}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(engine::Animate::create(animation));
    std::vector<std::string> shown;
    // Three pictures of 0.1 s last 0.3 s and end on frame 19, so 20 frames include the return to
    // the original. Names are noted when they change, which turns the frames into a list of four
    // entries.
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        if (shown.empty() || shown.back() != sprite->getName())
            shown.push_back(sprite->getName());
        if (sprite->getName() == "f1.png") {
            EXPECT_EQ(sprite->getContentSize(), engine::Size(3, 1));
        }
    }
    // The original picture comes back at the end.
    EXPECT_EQ(shown, (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f1.png"}));
    EXPECT_EQ(sprite->getPosition(), Vec2(5, 5));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, AnAnimationWithoutPicturesDoesNothing) {
    // The sprite keeps the name it was asked for even though no such picture exists, and has no
    // size. The empty animation, told to restore the original, must leave both as they are.
    engine::Sprite* sprite = engine::Sprite::create("missing-here.png");
    scene->addChild(sprite);
    engine::Animation* empty = engine::Animation::create({}, 0.1f);
    empty->setRestoreOriginalFrame(true);
    sprite->runAction(engine::Animate::create(empty));
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(empty)));
    frames(3);
    EXPECT_EQ(sprite->getName(), "missing-here.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    // The one-off is over at once; the forever one goes on, harmlessly.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);
    // Stopping is another point at which the original picture could be restored, so the name is
    // checked once more afterwards.
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getName(), "missing-here.png");
}

}  // namespace
