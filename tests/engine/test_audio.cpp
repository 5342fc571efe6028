/*
 * Exercises the audio engine through two outlets: the lines it puts on the "audio" trace channel
 * and the calls it makes on its back end. The fixture writes two short sounds into a scratch
 * folder and makes that folder the assets root, so names resolve there. RecordingBackend turns
 * requests into text lines in a list owned by the test, which installs it through record() or
 * setBackend(). Because the engine is one shared instance, ids, volumes, playing state and already
 * reported names last until reset(), which also drops the recorder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFileCheck.h"
#include "engine/data/FileUtils.h"
#include "support/CleanEngineTest.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"
#include "test_sound_files.h"

using engine::AudioEngine;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

namespace {

// Writes down what the service asks of its back end.
class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void playMusic(const std::string& path, bool loop) override {
        // The suffix appears just for looped plays: a.mp3 gives "playMusic a.mp3" once and
        // "playMusic a.mp3 loop" when looped.
        calls_.push_back("playMusic " + path + (loop ? " loop" : ""));
    }
    void stopMusic() override { calls_.push_back("stopMusic"); }
    void pauseMusic() override { calls_.push_back("pauseMusic"); }
    void resumeMusic() override { calls_.push_back("resumeMusic"); }
    void setMusicVolume(float volume) override {
        // std::to_string prints six decimals, 0.5 as "0.500000", so expected lines are built with
        // it too.
        calls_.push_back("setMusicVolume " + std::to_string(volume));
    }
    void playEffect(unsigned int id, const std::string& path, bool loop) override {
        calls_.push_back("playEffect " + std::to_string(id) + " " + path + (loop ? " loop" : ""));
    }
    void stopEffect(unsigned int id) override {
        calls_.push_back("stopEffect " + std::to_string(id));
    }
    void stopAllEffects() override { calls_.push_back("stopAllEffects"); }
    void setEffectsVolume(float volume) override {
        calls_.push_back("setEffectsVolume " + std::to_string(volume));
    }

private:
    // A reference, because the engine takes ownership of the recorder while the test goes on
    // reading the list. The list has to outlive the recorder.
    std::vector<std::string>& calls_;
};

class AudioEngineTest : public testsupport::CleanEngineTest {
protected:
    void SetUp() override {
        // The base set-up goes first so that nothing it resets can undo the assets root set below.
        CleanEngineTest::SetUp();
        scratch_.write("Other button.mp3", testsupport::mp3Frames(3));
        scratch_.write("LEVEL SCREEN.mp3", testsupport::mp3Frames(3));
        engine::FileUtils::getInstance().setAssetsRoot(scratch_.path());
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // A newly installed back end is at once sent the current volumes, which would put two lines at
    // the head of calls_. Clearing after the installation leaves just what the test itself causes,
    // so the order of the two steps matters.
    void record() {
        audio().setBackend(std::make_unique<RecordingBackend>(calls_));
        calls_.clear();
    }

    ScratchFolder scratch_;
    std::vector<std::string> calls_;
};

TEST_F(AudioEngineTest, EveryCallIsTracedInTheRunnerFormat) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // Trace lines write volumes in short form, 0.5 and not 0.500000. Effect lines carry id=1
    // because each case starts from a reset. Stopping effect 7 is traced even though no such
    // effect was started.
    const std::vector<Case> cases = {
        {[] { audio().playBackgroundMusic("LEVEL SCREEN.mp3", true); },
         "music-play \"LEVEL SCREEN.mp3\" loop=1"},
        {[] { audio().playBackgroundMusic("LEVEL SCREEN.mp3", false); },
         "music-play \"LEVEL SCREEN.mp3\" loop=0"},
        {[] { audio().stopBackgroundMusic(); }, "music-stop"},
        {[] { audio().pauseBackgroundMusic(); }, "music-pause"},
        {[] { audio().resumeBackgroundMusic(); }, "music-resume"},
        {[] { audio().setBackgroundMusicVolume(1.0f); }, "music-volume 1"},
        {[] { audio().setBackgroundMusicVolume(0.0f); }, "music-volume 0"},
        {[] { audio().setBackgroundMusicVolume(0.5f); }, "music-volume 0.5"},
        {[] { audio().playEffect("Other button.mp3"); },
         "effect-play \"Other button.mp3\" loop=0 id=1"},
        {[] { audio().playEffect("Other button.mp3", true); },
         "effect-play \"Other button.mp3\" loop=1 id=1"},
        {[] { audio().stopEffect(7); }, "effect-stop 7"},
        {[] { audio().stopAllEffects(); }, "effect-stop-all"},
        {[] { audio().setEffectsVolume(10.0f); }, "effect-volume 10"},
        {[] { audio().setEffectsVolume(0.25f); }, "effect-volume 0.25"},
    };
    for (const Case& c : cases) {
        audio().reset();
        // Created after the reset, so the comparison covers the line of the one call under test.
        TraceRecorder capture;
        c.call();
        EXPECT_EQ(capture.on("audio"), std::vector<std::string>{c.line});
        EXPECT_TRUE(capture.logs().empty());
    }
}

TEST_F(AudioEngineTest, EffectIdsCountUpAndAreNeverReused) {
    std::vector<unsigned int> ids;
    ids.push_back(audio().playEffect("Other button.mp3"));
    ids.push_back(audio().playEffect("Other button.mp3", true));
    audio().stopEffect(ids[1]);
    // A name that cannot be found still uses up an id, here 3, so the next effect gets 4. Neither
    // stopping one effect nor stopping all of them gives an id back.
    ids.push_back(audio().playEffect("missing.mp3"));
    audio().stopAllEffects();
    ids.push_back(audio().playEffect("Other button.mp3"));
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 2, 3, 4}));
}

TEST_F(AudioEngineTest, BackEndGetsFullPathsAndOnlyFilesThatExist) {
    record();
    const unsigned int found = audio().playEffect("Other button.mp3", true);
    const unsigned int missing = audio().playEffect("missing.mp3");
    audio().stopEffect(found);
    audio().playBackgroundMusic("LEVEL SCREEN.mp3", true);
    // The caller gets an id for the missing file as well, and only the absence of a "playEffect 2"
    // line below shows that the back end was not asked.
    EXPECT_EQ(missing, found + 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{
                          "playEffect 1 " + scratch_.file("Other button.mp3") + " loop",
                          "stopEffect 1",
                          "playMusic " + scratch_.file("LEVEL SCREEN.mp3") + " loop",
                      }));
}

// Four of the five calls name a missing file, but there are two distinct names, so two log lines.
// Looping or asking for the name as music does not count as a new name: effects and music share
// the record of what was reported.
TEST_F(AudioEngineTest, MissingSoundIsLoggedOncePerName) {
    TraceRecorder capture;
    audio().playEffect("nope.mp3");
    audio().playEffect("nope.mp3", true);
    audio().playBackgroundMusic("nope.mp3", true);
    audio().playEffect("other-missing.mp3");
    audio().playEffect("Other button.mp3");
    EXPECT_EQ(capture.logs(),
              (std::vector<std::string>{"Cannot find sound \"nope.mp3\"",
                                        "Cannot find sound \"other-missing.mp3\""}));
    EXPECT_EQ(capture.on("audio").size(), 5u);  // each call is still traced
}

TEST_F(AudioEngineTest, DamagedSoundsAreNamedOnceAndOnlyThoseWithSoundReachTheBackEnd) {
    // A frame from this helper is 208 bytes, as the case with junk after two frames shows (2 * 208
    // = 416). Four frames make 832 bytes; the byte counts in the table depend on this.
    const std::string frames = testsupport::mp3Frames(4);
    struct Case {
        const char* what;
        std::string bytes;
        bool handedOn;     // the back end is asked to play it
        const char* says;  // a piece of the one log line; empty: no line
    };
    // Strings with zero bytes inside are given an explicit length, or they would end at the first
    // zero. The ID3 header is 10 bytes and announces 2 more, hence 12. Cutting 100 bytes off 832
    // leaves 108 of the last frame's 208, so 100 are needed. A RIFF size leaves out its first 8
    // bytes: 4 means a 12-byte file, which is whole, while 0x40 means 64 + 8 = 72, and with 16
    // present 56 are needed.
    const Case cases[] = {
        {"whole frames", frames, true, ""},
        {"an ID3 tag, frames and an ID3v1 tag",
         std::string("ID3\x04\x00\x00\x00\x00\x00\x02..", 12) + frames + "TAG" +
             std::string(125, ' '),
         true, ""},
        {"a WAV file", std::string("RIFF\x04\x00\x00\x00WAVE", 12), true, ""},
        {"empty", "", false, "is empty; it stays silent"},
        {"words", "this is not a sound at all", false, "is not a sound the game plays"},
        {"only a tag", "TAG" + std::string(125, ' '), false, "only a tag"},
        {"cut inside a frame", frames.substr(0, frames.size() - 100), true,
         "is cut: its last MP3 frame needs 100 bytes more; the part before it plays"},
        {"cut inside a frame header", frames + "\xFF\xF3", true, "inside the header"},
        {"junk after two frames", frames.substr(0, 416) + std::string(300, 'x'), true,
         "is damaged: no MP3 frame at byte 416 of 716"},
        {"a cut WAV file", std::string("RIFF\x40\x00\x00\x00WAVEfmt ", 16), true,
         "its WAV data needs 56 bytes more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset must come before record(), since it replaces the back end. It also forgets
        // that "effect.mp3" was reported and restarts the ids, so the same file name can serve
        // every case.
        audio().reset();
        record();
        scratch_.write("effect.mp3", c.bytes);
        TraceRecorder capture;
        // Two effect plays and one music play of the same file must together yield a single log
        // line.
        audio().playEffect("effect.mp3");
        audio().playEffect("effect.mp3");
        audio().playBackgroundMusic("effect.mp3", false);
        const std::string played = "playEffect 1 " + scratch_.file("effect.mp3");
        // Compares two truths: whether the first back-end call is this play, and whether the case
        // expects it. The emptiness test protects the index when nothing was handed on.
        EXPECT_EQ(!calls_.empty() && calls_[0] == played, c.handedOn)
            << ::testing::PrintToString(calls_);
        const std::vector<std::string> logs = capture.logs();
        if (*c.says == '\0') {
            EXPECT_TRUE(logs.empty()) << ::testing::PrintToString(logs);
        } else {
            // An ASSERT, because logs[0] is read next; a failure ends the whole test, not just
            // this case.
            ASSERT_EQ(logs.size(), 1u) << ::testing::PrintToString(logs);
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(logs[0].rfind("Sound \"effect.mp3\" ", 0), 0u) << logs[0];
            EXPECT_NE(logs[0].find(c.says), std::string::npos) << logs[0];
        }
    }
}

TEST(SoundFileCheckTest, EverySoundTheGameShipsIsWhole) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR)) {
        // The comparison is case-sensitive and the iterator does not enter subfolders, so a ".MP3"
        // file or a nested one is not checked.
        if (entry.path().extension() != ".mp3")
            continue;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(engine::FileUtils::getInstance().readFile(entry.path().string(), bytes));
        const engine::SoundFileCheck check = engine::checkSoundFile(bytes);
        // Both parts are needed: a cut file can be playable and still have a problem to report.
        EXPECT_TRUE(check.playable && check.problem.empty())
            << entry.path().filename() << " " << check.problem;
        ++checked;
    }
    // Without this, a folder holding no sounds would pass with nothing checked.
    EXPECT_GT(checked, 0) << "no sounds in " << VELMORA_ASSETS_DIR;
}

TEST_F(AudioEngineTest, MissingTrackStillReplacesTheRunningOne) {
    audio().playBackgroundMusic("LEVEL SCREEN.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The recorder goes in while the track is running and never sees its start. It still receives
    // stopMusic, because the engine itself remembers that music is playing.
    record();
    audio().playBackgroundMusic("gone.mp3", true);
    EXPECT_EQ(calls_, std::vector<std::string>{"stopMusic"});
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicPlayingFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("LEVEL SCREEN.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    // Resuming after a stop must not bring the track back; resume works from a pause only.
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreKeptAsGivenAndHandedOn) {
    record();
    // 10 lies far above the default of 1 and must come through without being clamped.
    audio().setEffectsVolume(10.0f);
    audio().setBackgroundMusicVolume(0.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 10.0f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"setEffectsVolume " + std::to_string(10.0f),
                                                "setMusicVolume " + std::to_string(0.0f)}));

    // A back end set later starts at the volumes in force.
    std::vector<std::string> later;
    audio().setBackend(std::make_unique<RecordingBackend>(later));
    // The order is part of the check: music volume first, then effects volume.
    EXPECT_EQ(later, (std::vector<std::string>{"setMusicVolume " + std::to_string(0.0f),
                                               "setEffectsVolume " + std::to_string(10.0f)}));
}

TEST_F(AudioEngineTest, ResetIsANewProcess) {
    record();
    audio().playEffect("Other button.mp3");
    audio().playEffect("missing.mp3");
    audio().setEffectsVolume(0.0f);
    audio().setBackgroundMusicVolume(0.3f);
    audio().reset();
    // Cleared after the reset, so the emptiness check below speaks for later calls alone.
    calls_.clear();

    TraceRecorder capture;
    EXPECT_EQ(audio().playEffect("Other button.mp3"), 1u);
    // This name was already reported before the reset; being logged again shows that the record of
    // names was wiped.
    audio().playEffect("missing.mp3");
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(calls_.empty()) << "the recording back end was replaced by the silent one";
    EXPECT_EQ(capture.logs(), std::vector<std::string>{"Cannot find sound \"missing.mp3\""});
}

}  // namespace
