// The audio service's back end for the desktop window: real sound through SDL2_mixer. Without
// an audio device it logs once and plays nothing. It starts and stops SDL's audio subsystem
// itself; a host that calls SDL_Quit hands the service another back end first
// (AudioEngine::setBackend(nullptr)).
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // False when no audio device could be opened; every call is then a no-op.
    bool isOpen() const { return open_; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned int id, const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    // Loaded once per path; null (remembered) when the file cannot be decoded.
    Mix_Chunk* chunkFor(const std::string& path);
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void reportOnce(const std::string& path, const char* what);

    bool open_ = false;
    bool subsystemStarted_ = false;
    Mix_Music* music_ = nullptr;
    int musicVolume_;
    int effectsVolume_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    // Which effect each channel played last, and the channel of each such effect, so that
    // stopping an effect that has ended never cuts a later one on the same channel.
    std::vector<unsigned int> effectOnChannel_;
    std::unordered_map<unsigned int, int> channelOfEffect_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
