/*
 * Forwards each back end call to a C function implemented in JavaScript and keeps no state of its
 * own. The constructor opens the browser side and the destructor closes it, so the other calls
 * fall between the two. On the way, flags become 0 or 1 and volumes are limited by playable().
 */
#include "engine/audio/web/WebAudioBackend.h"

#include <algorithm>
#include <cmath>

// The browser half, in WebAudioBackend.js.
extern "C" {
void velmora_audio_open();
void velmora_audio_close();
// The path points into the caller's string, so it has to be read before the call returns; a
// pointer kept for later could dangle.
void velmora_audio_play_music(const char* path, int loop);
void velmora_audio_stop_music();
void velmora_audio_pause_music();
void velmora_audio_resume_music();
void velmora_audio_music_volume(double volume);
void velmora_audio_play_effect(unsigned int id, const char* path, int loop);
void velmora_audio_stop_effect(unsigned int id);
void velmora_audio_stop_all_effects();
void velmora_audio_effects_volume(double volume);
}

namespace engine {

namespace {

// The service stores volumes as given; the browser takes 0 to 1.
double playable(float volume) {
    // Negated so that NaN, which fails every comparison, ends up here with zero and negative
    // values. Otherwise 0.25 passes unchanged and 1.5 becomes 1.0.
    if (!(volume > 0.0f))
        return 0.0;  // also NaN
    return std::min(static_cast<double>(volume), 1.0);
}

}  // namespace

WebAudioBackend::WebAudioBackend() {
    velmora_audio_open();
}

WebAudioBackend::~WebAudioBackend() {
    velmora_audio_close();
}

void WebAudioBackend::playMusic(const std::string& path, bool loop) {
    velmora_audio_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic() {
    velmora_audio_stop_music();
}

void WebAudioBackend::pauseMusic() {
    velmora_audio_pause_music();
}

void WebAudioBackend::resumeMusic() {
    velmora_audio_resume_music();
}

void WebAudioBackend::setMusicVolume(float volume) {
    velmora_audio_music_volume(playable(volume));
}

void WebAudioBackend::playEffect(unsigned int id, const std::string& path, bool loop) {
    velmora_audio_play_effect(id, path.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopEffect(unsigned int id) {
    velmora_audio_stop_effect(id);
}

void WebAudioBackend::stopAllEffects() {
    velmora_audio_stop_all_effects();
}

void WebAudioBackend::setEffectsVolume(float volume) {
    velmora_audio_effects_volume(playable(volume));
}

}  // namespace engine
