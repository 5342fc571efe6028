// The fixtures' one reset: whatever an earlier case left in an engine singleton or registry is
// gone after engine::resetForTests, and the engine is as a new process finds it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/MessageBox.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/bridge/JniHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/ResetForTests.h"
#include "support/ScratchFolder.h"
#include "test_scene_support.h"

namespace {

using engine::Director;

// A scene that says when it is destroyed and, on its way out, uses the services a screen
// uses when it is left: an observer, a sound, a stored key.
class WatchedScene : public scenetest::MortalScene {
public:
    static WatchedScene* create(bool* destroyed) { return make<WatchedScene>(destroyed); }
    // All three entries are made while the scene is being left, so they land in the services in
    // the middle of whatever is taking the scene down. The observer is registered under the scene
    // itself and is not removed here, so the entry stays behind unless the centre is reset
    // afterwards.
    void onExit() override {
        engine::NotificationCenter::getInstance().addObserver(this, "left", [](engine::Ref*) {});
        engine::AudioEngine::getInstance().playEffect("left.mp3");
        engine::SettingsStore::getInstance().setBoolForKey("left", true);
        MortalScene::onExit();
    }
};

// Counts its live instances in an int owned by the caller, which has to outlive them. The
// autorelease case wants that count back at 0 as well as an empty pool, which tells an object that
// was destroyed from one the pool merely forgot.
class Counted : public engine::Ref {
public:
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }

private:
    int* alive_;
};

// Each call moves the shared random source on by count steps, so two results are comparable only
// when both start from the same state of the source.
std::vector<int> draws(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(engine::randomInt(1000000));
    return out;
}

// What the engine does before anything has touched it, measured once for the whole binary's
// cases (a fresh object of each kind, and the random source seeded as at launch).
const std::string kStartAssets = engine::FileUtils().getAssetsRoot();
// Read from a temporary FileUtils and not from getInstance(), so folders set on the singleton
// cannot leak into the expected values.
const std::string kStartWritable = engine::FileUtils().getWritablePath();

// One singleton or registry: how a case leaves it dirty, and whether it is as at launch.
struct ResetCase {
    const char* what;
    // The callbacks may hold references to locals of the test body, so a case must not be used
    // after that body ends.
    std::function<void()> dirty;
    // May change the state it looks at, by drawing numbers or playing an effect for instance, so a
    // reset has to come before the next case.
    std::function<bool()> atStart;
};

TEST(ResetForTests, EverySingletonIsBackToItsStartState) {
    testsupport::ScratchFolder folder;
    bool sceneDestroyed = false;
    int pooled = 0;
    std::string presented;
    engine::resetForTests();
    // Taken straight after a reset, this is the sequence the random source case has to reproduce.
    const std::vector<int> launchDraws = draws(5);

    const ResetCase cases[] = {
        {"director: a running scene, a scene rule, a slow clock, paused",
         [&] {
             Director& director = Director::getInstance();
             director.setSceneRule([](engine::Scene*, engine::Scene*) {});
             director.runWithScene(WatchedScene::create(&sceneDestroyed));
             // The frame is stepped before the interval is changed and the director paused, so it
             // runs on a director still in its start state.
             director.mainLoop(engine::kFrameSeconds);
             director.setAnimationInterval(0.5);
             director.pause();
         },
         [] {
             const Director& director = Director::getInstance();
             return director.getRunningScene() == nullptr && !director.isPaused() &&
                    director.getAnimationInterval() == engine::kFrameSeconds &&
                    director.getFrameCount() == 0;
         }},
        {"director: a picture in the texture cache",
         [&] {
             const unsigned char white[] = {255, 255, 255, 255};
             // A failed ASSERT leaves only this lambda, not the test; the loop carries on to its
             // own checks.
             ASSERT_TRUE(engine::savePng(folder.file("white.png"), white, 1, 1));
             // The picture is added by its bare name, so the assets root has to point at the
             // scratch folder first.
             engine::FileUtils::getInstance().setAssetsRoot(folder.path());
             Director::getInstance().getTextureCache().addImage("white.png");
         },
         [] { return Director::getInstance().getTextureCache().count() == 0; }},
        {"autorelease pool: an object handed to it", [&] { (new Counted(&pooled))->autorelease(); },
         [&] { return pooled == 0 && engine::AutoreleasePool::pendingCount() == 0; }},
        {"audio: volumes, a running track, effect ids",
         [] {
             engine::AudioEngine& audio = engine::AudioEngine::getInstance();
             audio.setBackgroundMusicVolume(0.25f);
             audio.setEffectsVolume(0.5f);
             audio.playEffect("none.mp3");
             audio.playBackgroundMusic("none.mp3", true);
         },
         [] {
             engine::AudioEngine& audio = engine::AudioEngine::getInstance();
             // The effect is played last because playing it uses up an id. After the dirty step
             // the first comparison, 0.25 against 1, already fails and nothing is played; after
             // the reset the effect must get id 1.
             return audio.getBackgroundMusicVolume() == 1.0f && audio.getEffectsVolume() == 1.0f &&
                    !audio.isBackgroundMusicPlaying() && audio.playEffect("none.mp3") == 1u;
         }},
        {"notification centre: an observer",
         [] {
             // The string's address serves only as an observer key that stays valid for the whole
             // run.
             engine::NotificationCenter::getInstance().addObserver(&kStartAssets, "event",
                                                                   [](engine::Ref*) {});
         },
         [] { return engine::NotificationCenter::getInstance().observerCount("event") == 0; }},
        {"simulated shell: every method missing",
         [] { engine::SimulatedShell::getInstance().setAllMissing(true); },
         [] { return engine::SimulatedShell::getInstance().answers("a/B", "c"); }},
        {"simulated shell: one method missing",
         [] { engine::SimulatedShell::getInstance().setMissing("a/B.c"); },
         [] { return engine::SimulatedShell::getInstance().answers("a/B", "c"); }},
        {"bridge: a Java VM",
         [&] { engine::JniHelper::setJavaVM(reinterpret_cast<JavaVM*>(&pooled)); },
         [] { return engine::JniHelper::getJavaVM() == nullptr; }},
        {"file utils: both folders",
         [&] {
             engine::FileUtils::getInstance().setAssetsRoot(folder.path());
             engine::FileUtils::getInstance().setWritablePath(folder.file("data"));
         },
         [] {
             const engine::FileUtils& files = engine::FileUtils::getInstance();
             return files.getAssetsRoot() == kStartAssets &&
                    files.getWritablePath() == kStartWritable;
         }},
        {"settings store: a key in memory",
         [] { engine::SettingsStore::getInstance().setIntegerForKey("leftover", 3); },
         [] { return engine::SettingsStore::getInstance().count() == 0; }},
        {"random source: drawn from and seeded",
         [] {
             engine::seedRandom(42);
             draws(3);
         },
         [&] { return draws(5) == launchDraws; }},
        {"trace sink", [] { engine::setTraceSink([](const char*, const std::string&) {}); },
         [] { return !engine::hasTraceSink(); }},
        {"message box presenter",
         [&] {
             // The presenter writes to a local of this test, so it must be gone before the body
             // returns; the reset that follows in the loop takes it out.
             engine::setMessageBoxPresenter(
                 [&](const std::string& text, const std::string&) { presented = text; });
         },
         [&] {
             // The check runs twice. The first time the presenter stores "shown?" and the result
             // is false; without clearing, that text would still be there after the reset and fail
             // the second check.
             presented.clear();
             engine::messageBox("shown?", "title");
             return presented.empty();
         }},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's check ran after its reset and may have left traces of its own.
        engine::resetForTests();
        c.dirty();
        // Proves that the dirty step is visible to the check; otherwise the check after the reset
        // would pass without showing anything.
        EXPECT_FALSE(c.atStart()) << "the case leaves nothing to reset";
        engine::resetForTests();
        EXPECT_TRUE(c.atStart());
    }
    EXPECT_TRUE(sceneDestroyed);
    engine::resetForTests();
}

// The running scene goes first: what its exit leaves in the other services is reset too.
TEST(ResetForTests, WhatALeftSceneLeavesBehindIsResetToo) {
    bool destroyed = false;
    engine::resetForTests();
    Director::getInstance().runWithScene(WatchedScene::create(&destroyed));
    // Steps one frame with the scene handed over, so that the reset below has a scene to leave.
    Director::getInstance().mainLoop(engine::kFrameSeconds);
    engine::resetForTests();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount("left"), 0);
    // Leaving the scene played this effect once. Had the audio engine been reset before the scene
    // was left, id 1 would already be spent.
    EXPECT_EQ(engine::AudioEngine::getInstance().playEffect("left.mp3"), 1u);
    EXPECT_EQ(engine::SettingsStore::getInstance().count(), 0u);
    // The check above used up an effect id, so the engine is put back once more for the next test.
    engine::resetForTests();
}

}  // namespace
