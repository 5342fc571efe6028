// A look at a sound file's bytes before it is handed to a back end: the game's sounds are MP3,
// and a back end says little (or nothing: the headless one) about a file that is empty, cut or
// not a sound. The check walks the MP3 frame headers (after an ID3v2 tag, before an ID3v1 tag)
// and accepts WAV and Ogg by their headers.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SoundFileCheck {
    // Worth handing to a back end: it holds sound, perhaps only up to a fault.
    bool playable = true;
    // Empty when the file is whole; otherwise what is wrong and what is played, for a log line
    // that names the file ("is cut: ...; the part before it plays").
    std::string problem;
};

SoundFileCheck checkSoundFile(const std::vector<unsigned char>& bytes);

}  // namespace engine
