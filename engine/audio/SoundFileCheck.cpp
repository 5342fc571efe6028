/*
 * Judges a sound file from its bytes alone, without decoding it. checkSoundFile chooses by the
 * opening bytes: WAV has its stated size compared with the real one, Ogg is accepted at once, and
 * everything else must pass as a chain of MP3 frames. In that chain each frame's length, worked
 * out from its header, tells where the next header must be. The helpers that read header fields
 * don't check bounds, so their callers must make sure the bytes are there.
 */
#include "engine/audio/SoundFileCheck.h"

#include <cstring>

namespace engine {

namespace {

// Kilobits per second by bitrate index 1 to 14, for MPEG-1 layers I, II, III and for MPEG-2
// and 2.5 layer I, then layers II and III.
constexpr int kBitrates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// Samples per second by rate index, for MPEG-1, 2 and 2.5.
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// The length in bytes of the MPEG audio frame whose header starts at `p`, or 0 when there is
// no header there (no sync, a reserved field, a free or bad bitrate).
size_t frameLength(const unsigned char* p) {
    // Reads the first three bytes of the header; the caller makes sure they exist.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (p[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layer = (p[1] >> 1) & 3;    // 0 reserved, 1 III, 2 II, 3 I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Besides refusing such headers, this keeps the table lookups below in range: bitrate index 1
    // to 14, rate index 0 to 2.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const bool mpeg1 = version == 3;
    const int layerNumber = 4 - layer;  // 1, 2 or 3
    const int table = mpeg1 ? layerNumber - 1 : (layerNumber == 1 ? 3 : 4);
    const long bitrate = kBitrates[table][bitrateIndex - 1] * 1000L;
    const long rate = kSampleRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    const long padding = (p[2] >> 1) & 1;
    if (layerNumber == 1)
        return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    // MPEG-2 and 2.5 layer III frames carry half as many samples, hence half the factor. Example:
    // the bytes FF FB 90 mean MPEG-1 layer III, 128 kbit/s, 44100 Hz and no padding, so 144 *
    // 128000 / 44100 gives 417 bytes.
    const long samples = layerNumber == 3 && !mpeg1 ? 72 : 144;
    return static_cast<size_t>(samples * bitrate / rate + padding);
}

bool startsWith(const std::vector<unsigned char>& bytes, size_t at, const char* magic) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

unsigned long littleEndian32(const std::vector<unsigned char>& bytes, size_t at) {
    // Needs four bytes from `at` on. The top byte is widened before its shift, since a value of
    // 128 or more would not fit a signed int.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<unsigned long>(bytes[at + 3]) << 24);
}

SoundFileCheck fault(bool playable, std::string problem) {
    SoundFileCheck check;
    check.playable = playable;
    check.problem = std::move(problem);
    return check;
}

SoundFileCheck checkWav(const std::vector<unsigned char>& bytes) {
    // The RIFF size leaves out the 8 bytes of the tag and the size itself. A stated 1000 means
    // 1008 bytes, so a file of 900 lacks 108; extra bytes at the end are accepted.
    const unsigned long riffEnd = littleEndian32(bytes, 4) + 8;
    if (riffEnd > bytes.size()) {
        return fault(true, "is cut: its WAV data needs " + std::to_string(riffEnd - bytes.size()) +
                               " bytes more; the part before it plays");
    }
    return {};
}

SoundFileCheck checkMp3(const std::vector<unsigned char>& bytes) {
    size_t pos = 0;
    size_t end = bytes.size();
    if (startsWith(bytes, 0, "ID3") && bytes.size() >= 10) {
        // A syncsafe size: seven bits a byte, then a footer of 10 bytes when flagged.
        const size_t tag = (static_cast<size_t>(bytes[6] & 0x7F) << 21) |
                           ((bytes[7] & 0x7F) << 14) | ((bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the frames start at 267, or at 277 with
        // a footer.
        pos = 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
        if (pos > end)
            return fault(false, "is cut inside its ID3 tag; it stays silent");
    }
    // pos is at most end here, so the subtraction can't wrap, and the closing tag is looked for
    // only behind the opening one.
    if (end - pos >= 128 && startsWith(bytes, end - 128, "TAG"))
        end -= 128;
    if (pos == end)
        return fault(false, "holds no sound, only a tag; it stays silent");
    size_t frames = 0;
    while (pos < end) {
        const size_t length = end - pos >= 4 ? frameLength(bytes.data() + pos) : 0;
        if (length == 0) {
            // Asked first, so that a short file without a single frame is called no sound rather
            // than cut.
            if (frames == 0) {
                return fault(false,
                             "is not a sound the game plays (no MP3 frame, WAV or Ogg header at "
                             "its start); it stays silent");
            }
            if (end - pos < 4) {
                return fault(true,
                             "is cut inside the header of its last MP3 frame; the part "
                             "before it plays");
            }
            return fault(true, "is damaged: no MP3 frame at byte " + std::to_string(pos) + " of " +
                                   std::to_string(bytes.size()) + "; the part before it plays");
        }
        // Checked before pos moves, so pos never passes end and `end - pos` stays valid. With 400
        // bytes left for a frame of 417, the message says 17 more.
        if (length > end - pos) {
            return fault(true, "is cut: its last MP3 frame needs " +
                                   std::to_string(length - (end - pos)) +
                                   " bytes more; the part before it plays");
        }
        pos += length;
        ++frames;
    }
    return {};
}

}  // namespace

SoundFileCheck checkSoundFile(const std::vector<unsigned char>& bytes) {
    if (bytes.empty())
        return fault(false, "is empty; it stays silent");
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE"))
        return checkWav(bytes);
    if (startsWith(bytes, 0, "OggS"))
        return {};
    return checkMp3(bytes);
}

}  // namespace engine
