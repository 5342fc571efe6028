// The audio service: one looping background track at a time and any number of effects, each
// with an id. Every call is traced on the "audio" channel; a back end (recording or SDL2_mixer)
// does the playing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// What actually makes sound. The service owns one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void playEffect(unsigned int id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// Plays nothing: the headless back end. The trace is the record.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned int, const std::string&, bool) override {}
    void stopEffect(unsigned int) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
};

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Null means the silent back end. The new back end is given the current volumes.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // File names are resolved through FileUtils; a missing file is logged once per name, and
    // so is one that is empty, cut or not a sound (the first two kinds stay silent, a cut or
    // damaged one plays what comes before the fault). A new track replaces the running one,
    // even when its file is missing.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // A track was started and is neither stopped nor paused.
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }

    // Ids run 1, 2, 3, ... and are never reused; a missing file still gets an id.
    unsigned int playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Back to the state of a new process (tests).
    void reset();

private:
    AudioEngine();
    // The full path of an existing sound file worth playing; false (logged once per name)
    // when it is missing or holds no sound.
    bool resolve(const std::string& file, std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicLoaded_ = false;
    bool musicPlaying_ = false;
    unsigned int nextEffectId_ = 1;
    // Name to full path, empty when missing; valid for the assets folder in resolvedRoot_.
    std::unordered_map<std::string, std::string> resolved_;
    std::string resolvedRoot_;
};

}  // namespace engine
