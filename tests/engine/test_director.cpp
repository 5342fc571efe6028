// The director: the order of one frame, scene switching with the game's rule, the "scene"
// trace, the round-fade transition, pausing, and what it tears down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Transition.h"
#include "test_scene_support.h"

namespace {

using engine::Scene;
using scenetest::Journal;
using scenetest::MortalScene;
using scenetest::RecordingLayer;

// Drives the director with small scenes and checks what it did from the outside. Scenes built by
// screen() write their enter and exit to the shared journal, while the rule callback, once
// installed, writes its switches to a second list. A test asks for a replacement, steps whole
// frames, then compares those lists with the director's own state. The frame counts matter: a
// replacement takes effect within a frame, and a 0.5 s fade needs 30 more frames after the one
// that brings it in.
class DirectorTest : public scenetest::EngineTest {
protected:
    Scene* screen(const std::string& name) {
        return scenetest::sceneWith(RecordingLayer::create(name, &journal));
    }
    // The first scene has nothing before it, so the rule is handed a null outgoing scene, which is
    // written as "null".
    std::string nameOf(Scene* scene) { return scene ? scene->getTraceName() : "null"; }
    void installRule() {
        director().setSceneRule([this](Scene* outgoing, Scene* incoming) {
            rule.push_back(nameOf(outgoing) + " -> " + nameOf(incoming));
        });
    }
    Journal journal;
    std::vector<std::string> rule;
};

TEST_F(DirectorTest, OneFrameRunsTimersThenActionsThenTheSceneSwitchThenDraws) {
    Scene* first = run(screen("First"));
    std::vector<std::string> order;
    // An interval of 0 fires on the next frame. The replacement is requested from inside the
    // timer, so it has to wait for the actions of that same frame.
    first->schedule(
        "timer",
        [&](float) {
            order.push_back("timer");
            director().replaceScene(screen("Second"));
        },
        0);
    first->runAction(
        engine::Sequence::create({engine::CallFunc::create([&] { order.push_back("action"); }),
                                  engine::DelayTime::create(10)}));
    journal.events.clear();
    frames(1);
    // The switch's entries are appended from the journal. That "action" is in the list at all
    // shows the switch came after the actions, as a scene that has left no longer runs its own.
    order.insert(order.end(), journal.events.begin(), journal.events.end());
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "action", "exit First", "enter Second"}));
}

TEST_F(DirectorTest, TheRuleSeesEveryRunReplaceAndTheEndOfATransition) {
    installRule();
    // Unlike replaceScene, the rule is called at once here: the entry is expected before any frame
    // has run.
    director().runWithScene(screen("Splash"));
    EXPECT_EQ(rule, std::vector<std::string>{"null -> Splash"});
    frames(1);
    Scene* splash = director().getRunningScene();
    director().replaceScene(screen("Main"));
    frames(1);
    Scene* main = director().getRunningScene();
    Scene* level = screen("Level");
    director().replaceScene(engine::TransitionRoundFade::create(0.5f, level));
    frames(1);
    // The rule is told of the transition as a scene in its own right. Level is already coming in,
    // but is not reported until the fade ends.
    EXPECT_EQ(rule,
              (std::vector<std::string>{"null -> Splash", "Splash -> Main", "Main -> Transition"}));
    // Frame 1 brought the transition in, so these make 29 frames of fade, one short of the 30 that
    // fill 0.5 s.
    frames(29);
    EXPECT_EQ(rule.size(), 3u);
    frames(1);  // 0.5 s after it started
    EXPECT_EQ(rule.back(), "Transition -> Level");
    EXPECT_EQ(director().getRunningScene(), level);
    EXPECT_EQ(trace.on("scene"),
              (std::vector<std::string>{"Splash", "Main", "Transition", "Level"}));
    (void)splash;
    (void)main;
}

TEST_F(DirectorTest, AReplacementWaitsForTheFrameAndTheOutgoingSceneStopsAndGoes) {
    bool destroyed = false;
    MortalScene* first = MortalScene::create(&destroyed);
    first->addChild(RecordingLayer::create("First", &journal));
    run(first);
    engine::Node* spinner = engine::Node::create();
    first->addChild(spinner);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
    int ticks = 0;
    spinner->schedule(
        "tick", [&ticks](float) { ++ticks; }, 0);
    // Without this reference the spinner would be destroyed along with its scene, and the checks
    // after the switch would read freed memory. The release further down balances it.
    spinner->retain();  // kept alive to look at after its scene is gone

    Scene* second = screen("Second");
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);  // not yet
    frames(1);
    EXPECT_EQ(director().getRunningScene(), second);
    // From here on the first scene's pointer is dangling, so what follows looks at the retained
    // spinner instead.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(spinner->isScheduled("tick"));
    const int ticksAtSwitch = ticks;
    // More frames show that the timer really stopped firing, beyond no longer being listed as
    // scheduled.
    frames(3);
    EXPECT_EQ(ticks, ticksAtSwitch);
    spinner->release();

    // Two replacements before a frame: the later one wins, the earlier never runs.
    journal.events.clear();
    director().replaceScene(screen("Never"));
    director().replaceScene(screen("Third"));
    frames(1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"exit Second", "enter Third"}));
}

TEST_F(DirectorTest, ARoundFadeEntersTheIncomingAtOnceAndLetsTheOutgoingGoAtItsEnd) {
    bool outgoingDestroyed = false;
    MortalScene* first = MortalScene::create(&outgoingDestroyed);
    first->addChild(RecordingLayer::create("First", &journal));
    run(first);
    Scene* second = screen("Second");
    engine::Node* mover = engine::Node::create();
    second->addChild(mover);
    mover->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));

    journal.events.clear();
    auto* fade = engine::TransitionRoundFade::create(0.5f, second);
    director().replaceScene(fade);
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(fade->getOutgoingScene(), first);
    // There is no "exit First" yet: both scenes are running while the fade lasts.
    EXPECT_EQ(journal.events, std::vector<std::string>{"enter Second"});
    // The incoming scene runs during the transition: its actions move.
    frames(10);
    EXPECT_GT(mover->getPositionX(), 0);
    EXPECT_FALSE(outgoingDestroyed);
    // 1 + 10 + 20 = 31 frames: the one that brought the fade in and the 30 it lasts.
    frames(20);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(outgoingDestroyed);
    EXPECT_EQ(director().getRunningScene(), second);
    // Entered once, when the transition began; the outgoing scene left at its end.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"enter Second", "exit First"}));
    EXPECT_TRUE(second->isRunning());
    // Its first step came with the frame after it entered: 1 s later it is done.
    frames(30);
    EXPECT_LT(mover->getPositionX(), 60);
    frames(1);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60);
}

// A fade that makes its incoming scene once the screen is black: the outgoing scene runs the
// first half, leaves at the half (destroyed, so what it alone showed can go), and the incoming
// scene is made the frame after, runs the second half and stays.
TEST_F(DirectorTest, ARoundFadeMakingItsIncomingLetsTheOutgoingGoFirst) {
    bool outgoingDestroyed = false;
    MortalScene* first = MortalScene::create(&outgoingDestroyed);
    first->addChild(RecordingLayer::create("First", &journal));
    run(first);
    // Taken now because the scene is destroyed at the half, while the rule's entries are compared
    // after the fade has ended.
    const std::string firstName = nameOf(first);
    // Installed after the first scene is running, so the list starts with the switch to the
    // transition.
    installRule();
    journal.events.clear();
    int made = 0;
    bool outgoingGoneWhenMade = false;
    Scene* second = nullptr;
    auto* fade = engine::TransitionRoundFade::createMakingIncoming(0.5f, [&]() {
        ++made;
        // Copies the flag at the moment of the call, which proves the order: the outgoing scene
        // was already destroyed when the incoming one was made.
        outgoingGoneWhenMade = outgoingDestroyed;
        second = screen("Second");
        return second;
    });
    ASSERT_NE(fade, nullptr);
    director().replaceScene(fade);
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_EQ(fade->getOutgoingScene(), first);
    EXPECT_EQ(fade->getIncomingScene(), nullptr);
    frames(13);  // 14 of the fade's 30 frames: still the first half
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(outgoingDestroyed);
    frames(2);  // the half: the outgoing scene leaves, and the incoming is made a frame later
    EXPECT_TRUE(outgoingDestroyed);
    EXPECT_EQ(fade->getOutgoingScene(), nullptr);
    frames(1);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(outgoingGoneWhenMade);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fade->getIncomingScene(), second);
    EXPECT_TRUE(second->isRunning());
    // 37 frames in all, past the 31 the fade needs. The fade's pointer is not used after this.
    frames(20);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_EQ(made, 1);
    // The reverse of a fade given its incoming scene up front, where the enter comes before the
    // exit.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"exit First", "enter Second"}));
    EXPECT_EQ(rule,
              (std::vector<std::string>{firstName + " -> Transition", "Transition -> Second"}));
    // With no function to make a scene there is no fade to build, and the result is null.
    EXPECT_EQ(engine::TransitionRoundFade::createMakingIncoming(0.5f, nullptr), nullptr);
}

// Taken off before its half, it never makes its incoming scene; one whose half and end come
// in one long frame makes it at its end.
TEST_F(DirectorTest, ARoundFadeMakingItsIncomingTakenOffEarlyMakesNothing) {
    run(screen("First"));
    int made = 0;
    director().replaceScene(engine::TransitionRoundFade::createMakingIncoming(0.5f, [&]() {
        ++made;
        return screen("Never");
    }));
    // Well before the half, which comes 15 frames after the fade is brought in.
    frames(5);
    Scene* third = screen("Third");
    director().replaceScene(third);
    // Twice the fade's length, so a clock left running would have called the function by now.
    frames(60);
    EXPECT_EQ(director().getRunningScene(), third);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(journal.count("exit First"), 1);

    director().replaceScene(engine::TransitionRoundFade::createMakingIncoming(0.5f, [&]() {
        ++made;
        return screen("Fourth");
    }));
    frames(1);
    // One step of 1 s passes both the half at 0.25 s and the end at 0.5 s, yet the scene must
    // still be made, and made once.
    director().mainLoop(1.0f);
    frames(1);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene()->getTraceName(), "Fourth");
}

TEST_F(DirectorTest, ASceneReplacedDuringATransitionLeavesNothingRunning) {
    run(screen("First"));
    Scene* second = screen("Second");
    director().replaceScene(engine::TransitionRoundFade::create(0.5f, second));
    frames(5);
    journal.events.clear();
    Scene* third = screen("Third");
    director().replaceScene(third);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), third);
    EXPECT_FALSE(director().isInTransition());
    // The fade had two running scenes, and dropping it must give both their exit, once and not
    // twice.
    EXPECT_EQ(journal.count("exit First"), 1);
    EXPECT_EQ(journal.count("exit Second"), 1);
    EXPECT_EQ(journal.count("enter Third"), 1);
    frames(60);  // the abandoned transition's clock is gone too
    EXPECT_EQ(director().getRunningScene(), third);

    // A transition replacing a transition takes over what was coming in.
    Scene* fourth = screen("Fourth");
    director().replaceScene(engine::TransitionRoundFade::create(0.5f, fourth));
    frames(5);
    Scene* fifth = screen("Fifth");
    auto* again = engine::TransitionRoundFade::create(0.5f, fifth);
    director().replaceScene(again);
    frames(1);
    // The new fade's outgoing scene is Fourth itself, not the transition that was carrying it.
    // Third, which that transition was letting go, exits at this point.
    EXPECT_EQ(again->getOutgoingScene(), fourth);
    EXPECT_EQ(journal.count("exit Third"), 1);
    frames(30);
    EXPECT_EQ(director().getRunningScene(), fifth);
    EXPECT_EQ(journal.count("exit Fourth"), 1);
    EXPECT_EQ(journal.count("enter Fifth"), 1);
}

TEST_F(DirectorTest, WhilePausedNothingAdvances) {
    Scene* first = run(screen("First"));
    engine::Node* mover = engine::Node::create();
    first->addChild(mover);
    mover->runAction(engine::MoveBy::create(1, engine::Vec2(60, 0)));
    int ticks = 0;
    mover->schedule(
        "tick", [&ticks](float) { ++ticks; }, 0);
    frames(2);
    const float x = mover->getPositionX();
    const int ticksBefore = ticks;
    const auto framesBefore = director().getFrameCount();
    director().pause();
    // A request made while paused is kept, not lost: it takes effect on the first frame after
    // resume.
    director().replaceScene(screen("Second"));
    frames(10);
    EXPECT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(director().getFrameCount(), framesBefore);
    director().resume();
    frames(1);
    EXPECT_NE(director().getRunningScene(), first);
}

TEST_F(DirectorTest, TheTraceNameIsTheFirstLayersNameElseTheScenesOwn) {
    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getTraceName(), "Scene");
    plain->setName("Credits");
    EXPECT_EQ(plain->getTraceName(), "Credits");
    // A plain node is not a layer, so it is passed over although it was added first.
    plain->addChild(engine::Node::create());
    plain->addChild(RecordingLayer::create("HairSalon"));
    plain->addChild(RecordingLayer::create("SettingPanel"), 5000);
    // The layer's name wins over the scene's own "Credits", and the panel at z 5000 does not
    // displace the layer before it.
    EXPECT_EQ(plain->getTraceName(), "HairSalon");
    EXPECT_EQ(engine::TransitionRoundFade::create(1, plain)->getTraceName(), "Transition");
}

TEST_F(DirectorTest, ViewAndDesignCoordinates) {
    // The view is half the 768 x 1024 design size, so view distances double and y is flipped: (96,
    // 128) becomes x = 192, y = 1024 - 256 = 768.
    director().getOpenGLView()->setFrameSize(384, 512);
    EXPECT_EQ(director().getWinSize(), engine::Size(768, 1024));
    EXPECT_EQ(director().convertToGL(engine::Vec2(0, 0)), engine::Vec2(0, 1024));
    EXPECT_EQ(director().convertToGL(engine::Vec2(384, 512)), engine::Vec2(768, 0));
    EXPECT_EQ(director().convertToGL(engine::Vec2(96, 128)), engine::Vec2(192, 768));
    EXPECT_EQ(director().convertToUI(engine::Vec2(192, 768)), engine::Vec2(96, 128));
}

TEST_F(DirectorTest, TheFrameDrainsThePoolAndTeardownReleasesScenes) {
    bool destroyed = false;
    // Nobody keeps this node, so it sits in the pool until the frame drains it.
    engine::Node::create();
    EXPECT_GT(engine::AutoreleasePool::pendingCount(), 0u);
    frames(1);
    EXPECT_EQ(engine::AutoreleasePool::pendingCount(), 0u);
    MortalScene* scene = MortalScene::create(&destroyed);
    run(scene);
    // The scene is still running here, so its destruction shows that the director gives up its own
    // reference.
    engine::Director::destroyInstance();
    EXPECT_TRUE(destroyed);
}

}  // namespace
