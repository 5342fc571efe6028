/*
 * Reads the trace text of a written picture into a checked SavedPicture, tells a picture's type
 * from its leading bytes and builds a dated gallery name. The functions share no state and touch
 * no file, so they can be called in any order.
 */
#include "hosts/shared/SavedPicture.h"

#include <cstdio>
#include <cstring>

namespace hosts {

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool readSavedPicture(const char* channel, const std::string& text, SavedPicture& picture) {
    if (!channel || std::strcmp(channel, "file") != 0)
        return false;
    // The name may hold spaces: the format and the size are the last two words.
    const std::size_t sizeAt = text.rfind(' ');
    // A space at 0 leaves no name, and sizeAt - 1 below would wrap round to the largest size_t.
    if (sizeAt == std::string::npos || sizeAt == 0)
        return false;
    const std::size_t formatAt = text.rfind(' ', sizeAt - 1);
    if (formatAt == std::string::npos || formatAt == 0)
        return false;
    const std::string format = text.substr(formatAt + 1, sizeAt - formatAt - 1);
    if (format != "PNG" && format != "JPEG")
        return false;
    int width = 0, height = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "640x480" fills two fields and passes, "640x480px" fills
    // three and is refused.
    if (std::sscanf(text.c_str() + sizeAt + 1, "%dx%d%c", &width, &height, &rest) != 2 ||
        width <= 0 || height <= 0)
        return false;
    const std::string file = text.substr(0, formatAt);
    if (!isPlainFileName(file))
        return false;
    // Written only after every check, so a refused line leaves the caller's picture as it was.
    picture.file = file;
    picture.width = width;
    picture.height = height;
    return true;
}

const char* pictureExtension(const unsigned char* bytes, std::size_t size) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first, so a short buffer is not read past its end.
    if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0)
        return ".png";
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return ".jpg";
    return nullptr;
}

std::string galleryName(const std::tm& when, int sequence, const char* extension) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "Velmora %04d-%02d-%02d %02d.%02d.%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = stamp;
    if (sequence > 1)
        name += " " + std::to_string(sequence);
    return name + (extension ? extension : "");
}

}  // namespace hosts
