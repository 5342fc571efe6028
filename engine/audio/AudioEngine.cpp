/*
 * Passes sound requests on to one back end and keeps the state that outlives it: volumes, effect
 * ids and whether music is loaded or playing. File names go through resolve, whose cache spares
 * later requests the disk; an empty cached path means the sound stays silent. The music flags
 * follow the calls made here and not the back end, so a track that ends by itself still counts as
 * playing.
 */
#include "engine/audio/AudioEngine.h"

#include <cstdio>
#include <vector>

#include "engine/audio/SoundFileCheck.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kChannel = "audio";

std::string formatVolume(float volume) {
    char buffer[64];
    // %g drops trailing zeros, so the trace shows 1 and 0.5, not 1.000000 and 0.500000.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(volume));
    return buffer;
}

const char* loopFlag(bool loop) {
    return loop ? "loop=1" : "loop=0";
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new back end knows nothing of volumes set earlier, so they are passed on before it plays
    // anything.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

bool AudioEngine::resolve(const std::string& file, std::string& path) {
    // Effects start on touches: look each name up on disk once, per assets folder.
    FileUtils& files = FileUtils::getInstance();
    // The cache is keyed by the bare name, which may mean another file in another assets folder.
    if (resolvedRoot_ != files.getAssetsRoot()) {
        resolved_.clear();
        resolvedRoot_ = files.getAssetsRoot();
    }
    auto it = resolved_.find(file);
    if (it == resolved_.end()) {
        std::string full = files.fullPathForFilename(file);
        std::vector<unsigned char> bytes;
        if (!files.isFileExist(full)) {
            log("Cannot find sound \"%s\"", file.c_str());
            full.clear();
        } else if (!files.readFile(full, bytes)) {
            log("Cannot read sound \"%s\"; it stays silent", file.c_str());
            full.clear();
        } else {
            // The back ends say little or nothing of a damaged file: say it here, once.
            const SoundFileCheck check = checkSoundFile(bytes);
            // The two results are independent: a cut file is logged and still played.
            if (!check.problem.empty())
                log("Sound \"%s\" %s", file.c_str(), check.problem.c_str());
            if (!check.playable)
                full.clear();
        }
        // Failures are stored too, as an empty path. That keeps the log to one line per name, but
        // a file added later goes unnoticed until the folder changes or reset runs.
        it = resolved_.emplace(file, std::move(full)).first;
    }
    path = it->second;
    return !path.empty();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace(kChannel, "music-play " + traceQuote(file) + " " + loopFlag(loop));
    std::string path;
    if (resolve(file, path)) {
        backend_->playMusic(path, loop);
        musicLoaded_ = true;
    } else {
        // A new track always replaces the old one, even when it cannot be found.
        backend_->stopMusic();
        musicLoaded_ = false;
    }
    musicPlaying_ = musicLoaded_;
}

void AudioEngine::stopBackgroundMusic() {
    trace(kChannel, "music-stop");
    backend_->stopMusic();
    musicLoaded_ = false;
    musicPlaying_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    trace(kChannel, "music-pause");
    backend_->pauseMusic();
    musicPlaying_ = false;
}

void AudioEngine::resumeBackgroundMusic() {
    trace(kChannel, "music-resume");
    backend_->resumeMusic();
    // After a stop or a missing track nothing is loaded, so a resume must not report music as
    // playing.
    musicPlaying_ = musicLoaded_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    trace(kChannel, "music-volume " + formatVolume(volume));
    musicVolume_ = volume;
    backend_->setMusicVolume(volume);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop) {
    // The id is taken before the file is looked up: if the first effect is missing it still uses
    // up 1, and the next one gets 2.
    const unsigned int id = nextEffectId_++;
    trace(kChannel,
          "effect-play " + traceQuote(file) + " " + loopFlag(loop) + " id=" + std::to_string(id));
    std::string path;
    if (resolve(file, path))
        backend_->playEffect(id, path, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    trace(kChannel, "effect-stop " + std::to_string(id));
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    trace(kChannel, "effect-stop-all");
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    trace(kChannel, "effect-volume " + formatVolume(volume));
    effectsVolume_ = volume;
    backend_->setEffectsVolume(volume);
}

void AudioEngine::reset() {
    backend_ = std::make_unique<SilentAudioBackend>();
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    musicLoaded_ = false;
    musicPlaying_ = false;
    // Ids start over, so one kept from before the reset may now name a different effect.
    nextEffectId_ = 1;
    resolved_.clear();
    resolvedRoot_.clear();
}

}  // namespace engine
