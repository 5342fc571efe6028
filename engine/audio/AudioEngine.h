// The audio service: one looping background track at a time and any number of effects, each
// with an id. Every call is traced on the "audio" channel; a back end (recording or SDL2_mixer)
// does the playing.
#pragma once

#include <memory>
#include <string>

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
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // File names are resolved through FileUtils; a missing file is logged once per name.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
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
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPlaying_ = false;
    unsigned int nextEffectId_ = 1;
};

}  // namespace engine
