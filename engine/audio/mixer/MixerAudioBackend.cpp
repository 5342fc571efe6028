/*
 * Plays music and effects through SDL2_mixer, with one music track and a pool of channels for
 * effects. The constructor opens the device and sets open_; while that is false, the playback
 * calls return early. Decoded effects stay in chunks_ until the destructor, so repeating a sound
 * costs no disk access. An effect goes from chunkFor to playOnFreeChannel, and then
 * effectOnChannel_ and channelOfEffect_ are updated together, because stopEffect relies on both.
 */
#include "engine/audio/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
constexpr int kChunkBytes = 1024;  // about 23 ms: short enough for taps to sound at once
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

int mixerVolume(float volume) {
    // Written as a negated test because every comparison with NaN is false. Other values are
    // capped at 1 and rounded onto the mixer's 0 to 128 scale: 0.3 gives 38.4, so 38, and 2.0
    // gives 128.
    if (!(volume > 0.0f))
        return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioBackend::MixerAudioBackend()
    : musicVolume_(MIX_MAX_VOLUME), effectsVolume_(MIX_MAX_VOLUME) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("No audio device (%s); playing no sound", SDL_GetError());
        return;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even when
    // Mix_OpenAudio fails.
    subsystemStarted_ = true;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("SDL2_mixer cannot decode mp3 (%s); mp3 sounds stay silent", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, kChunkBytes) != 0) {
        log("No audio device (%s); playing no sound", Mix_GetError());
        return;
    }
    open_ = true;
    // Sized by the count the mixer reports, so each channel number is a valid index. 0 means no
    // effect, as the service's ids start at 1.
    effectOnChannel_.assign(Mix_AllocateChannels(kFirstChannels), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (open_) {
        // Playback ends before anything is freed, since the mixer reads from chunks and music
        // while they play, and both are freed before the device closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& entry : chunks_) {
            if (entry.second)
                Mix_FreeChunk(entry.second);
        }
        if (music_)
            Mix_FreeMusic(music_);
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerAudioBackend::reportOnce(const std::string& path, const char* what) {
    // Music and effects share this set, so a path that fails as both is logged once.
    if (reported_.insert(path).second) {
        log("Cannot %s \"%s\": %s", what, path.c_str(), Mix_GetError());
    }
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_)
        return;
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // On failure music_ stays null and the earlier track is already gone, so nothing plays.
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        reportOnce(path, "play music");
        return;
    }
    Mix_VolumeMusic(musicVolume_);
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        reportOnce(path, "play music");
}

void MixerAudioBackend::stopMusic() {
    if (open_)
        Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic() {
    if (open_)
        Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (open_)
        Mix_ResumeMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = mixerVolume(volume);
    if (open_)
        Mix_VolumeMusic(musicVolume_);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        reportOnce(path, "play sound");
    // A null chunk is stored as well, so a broken file is not decoded again at each play.
    chunks_.emplace(path, chunk);
    return chunk;
}

int MixerAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    // No channel was free, so the pool doubles, from 16 to 32 to 64, and the play is tried again.
    // With 64 busy the result is -1 and the new effect is dropped; running ones are not cut off.
    if (channel < 0 && static_cast<int>(effectOnChannel_.size()) < kMostChannels) {
        const int count = std::min(kMostChannels, static_cast<int>(effectOnChannel_.size()) * 2);
        effectOnChannel_.resize(Mix_AllocateChannels(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

void MixerAudioBackend::playEffect(unsigned int id, const std::string& path, bool loop) {
    if (!open_)
        return;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return;
    const int channel = playOnFreeChannel(chunk, loop);
    if (channel < 0 || channel >= static_cast<int>(effectOnChannel_.size()))
        return;
    // Set at each play because channels added by growing the pool have not had the current volume
    // applied.
    Mix_Volume(channel, effectsVolume_);
    // Forgets the effect that used this channel before. If effect 5 ended on channel 3 and effect
    // 9 now takes it, a later stopEffect(5) finds no entry and leaves 9 playing.
    channelOfEffect_.erase(effectOnChannel_[channel]);
    effectOnChannel_[channel] = id;
    channelOfEffect_[id] = channel;
}

void MixerAudioBackend::stopEffect(unsigned int id) {
    if (!open_)
        return;
    auto it = channelOfEffect_.find(id);
    if (it == channelOfEffect_.end())
        return;
    const int channel = it->second;
    if (effectOnChannel_[channel] == id && Mix_Playing(channel))
        Mix_HaltChannel(channel);
    channelOfEffect_.erase(it);
    effectOnChannel_[channel] = 0;
}

void MixerAudioBackend::stopAllEffects() {
    // The two maps keep their entries; a later stopEffect sees a channel that is not playing and
    // just clears them, and reuse of the channel overwrites them.
    if (open_)
        Mix_HaltChannel(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    if (open_)
        Mix_Volume(-1, effectsVolume_);
}

}  // namespace engine
