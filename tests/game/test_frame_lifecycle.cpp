// The app's lifecycle: leaving and returning to the foreground, and the shell's surface calls.
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "frame/AppLifecycle.h"
#include "jni/NativeEntries.h"
#include "shared/GameState.h"
#include "test_frame_fixture.h"

namespace {

using LifecycleTest = FrameTest;

// The process has one application object; a test that finds none makes a short-lived one.
class ApplicationHandle {
public:
    // An existing application is borrowed; otherwise an AppLifecycle is built that lives only as
    // long as this handle. Either way app_ is set before operator-> can be used.
    ApplicationHandle() {
        app_ = engine::Application::getInstance();
        if (!app_) {
            local_ = std::make_unique<AppLifecycle>();
            app_ = local_.get();
        }
    }
    engine::Application* operator->() const { return app_; }

private:
    // Does not own its target: it points at the process's application or at the object held by
    // local_.
    engine::Application* app_ = nullptr;
    std::unique_ptr<AppLifecycle> local_;
};

// One setting of the two sound switches, with the exact "audio " trace lines, in order, that a
// return to the foreground must give.
struct SwitchCase {
    int music;
    int effect;
    std::vector<std::string> foreground;
};

TEST_F(LifecycleTest, ForegroundGivesBackOnlyWhatTheSoundSwitchesAllow) {
    const SwitchCase cases[] = {
        {1, 1, {"audio effect-volume 1", "audio music-resume"}},
        {1, 0, {"audio music-resume"}},
        {0, 1, {"audio effect-volume 1"}},
        {0, 0, {}},
    };
    ApplicationHandle app;
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music) + ", effects " + std::to_string(c.effect));
        Sound_Music = c.music;
        Sound_Effect = c.effect;
        // Set before the trace is cleared, so it adds no line to the comparison. 0.4 is neither
        // silence nor full volume, so a reset to 0 or 1 on the way back would show.
        engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.4f);
        trace.clear();

        app->applicationDidEnterBackground();
        EXPECT_TRUE(engine::Director::getInstance().isPaused());
        // The same two lines are expected for all four switch settings: going to the background
        // silences both channels whatever the player chose.
        const std::vector<std::string> background = {"audio music-pause", "audio effect-volume 0"};
        EXPECT_EQ(trace.lines(), background);

        trace.clear();
        app->applicationWillEnterForeground();
        EXPECT_FALSE(engine::Director::getInstance().isPaused());
        // With both switches at 0 the expected list is empty, so nothing may be resumed even
        // though the director runs again.
        EXPECT_EQ(trace.startingWith("audio "), c.foreground);
        // The music volume is not touched.
        EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.4f);
    }
}

TEST_F(LifecycleTest, ALaunchRemovesWhatAKilledCaptureLeftAndKeepsThePictures) {
    // Each name is paired with whether it must survive. The ".part" ending alone does not condemn
    // a file: "notes.part" has no picture extension before it and stays.
    const std::vector<std::pair<std::string, bool>> files = {
        {"Image_Save.png.part", false},  // the capture's temporary
        {"Other.jpg.part", false},
        {"Image_Save.png", true},  // the last whole capture, still shared
        {"notes.part", true},      // not a picture save's
    };
    for (const auto& [name, kept] : files) std::ofstream(dataDir_ + "/" + name) << "bytes";
    trace.clear();
    // The removal happens inside this call, so the files have to be in the writable folder first.
    native::setPaths(VELMORA_ASSETS_DIR, dataDir_);
    for (const auto& [name, kept] : files)
        EXPECT_EQ(std::filesystem::exists(dataDir_ + "/" + name), kept) << name;
    EXPECT_EQ(
        trace.startingWith("log Removed \"Image_Save.png.part\", left by a picture save").size(),
        1u);
    // Two in total: the capture's temporary and "Other.jpg.part".
    EXPECT_EQ(trace.startingWith("log Removed").size(), 2u);
}

TEST_F(LifecycleTest, ALaterSurfaceRestoresGraphicsButNotTheGame) {
    // The first surface of the process starts the app, once per process.
    if (engine::Application* launched = engine::Application::getInstance()) {
        // The checks below need the launch to happen inside this test, which a launched process
        // can no longer offer.
        if (launched->hasLaunched())
            GTEST_SKIP() << "the app has launched in this process already";
    }
    // Starts from a fresh director, so the frame size and running scene seen later come from the
    // surface calls made here.
    engine::Director::destroyInstance();
    native::rendererInit(768, 1024);
    engine::Application* app = engine::Application::getInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_FLOAT_EQ(myscaleX, 1.1f);
    EXPECT_FLOAT_EQ(myscaleY, 0.9f);
    testsupport::runFrames(2);
    ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr);

    // Globals changed by play survive a re-created surface.
    Sound_Music = 0;
    Which_Character = kMakeUp;
    MakeupIteamDefault[2] = 5;
    int posted = 0;
    // Counts the posts by reference. The event must arrive once for the second surface and carry
    // no object.
    engine::NotificationCenter::getInstance().addObserver(this, "event_come_to_foreground",
                                                          [&posted](engine::Ref* object) {
                                                              EXPECT_EQ(object, nullptr);
                                                              posted++;
                                                          });
    trace.clear();

    // A different size from the first surface, so the frame size check can tell the new value from
    // the old one.
    native::rendererInit(600, 800);
    EXPECT_EQ(engine::Application::getInstance(), app);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), engine::Size(600, 800));
    EXPECT_EQ(Sound_Music, 0);
    EXPECT_EQ(Which_Character, kMakeUp);
    EXPECT_EQ(MakeupIteamDefault[2], 5);
    // No launch step runs again.
    EXPECT_TRUE(trace.startingWith("store ").empty());
    // Both filters must be empty: a repeated launch would show up as settings writes or calls to
    // the Java shell.
    EXPECT_TRUE(trace.startingWith("java ").empty());
    testsupport::runFrames(2);
}

}  // namespace
