// Sound files made in memory for the audio and damaged-content tests.
#pragma once

#include <string>

namespace testsupport {

// A sound file the audio service plays: `frames` silent MP3 frames (MPEG-2 layer III, 64 kbit/s,
// 22,050 Hz mono, 208 bytes each), like the game's own effects.
inline std::string mp3Frames(int frames) {
    std::string frame("\xFF\xF3\x80\xC4", 4);
    frame.resize(208, '\0');
    std::string out;
    for (int i = 0; i < frames; ++i) out += frame;
    return out;
}

}  // namespace testsupport
