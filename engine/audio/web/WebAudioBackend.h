// The audio service's back end for the web page: real sound through the browser. Music plays
// in an audio element, effects through Web Audio; both decode the same files the native build
// plays, read from the page's file system. The browser half is WebAudioBackend.js.
//
// Browsers start sound only after the player first touches the page: until then calls are
// remembered (the current track, its volume) and the music starts on that first touch;
// effects asked for before it are dropped, as a muted phone would drop them.
#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned int id, const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
};

}  // namespace engine
