// What both picture readers (libpng/libjpeg natively, stb's codecs on the web page) refuse
// before they take any pixel storage: a damaged header must not ask for gigabytes.
#pragma once

#include <string>

namespace engine {

// The side limit is far beyond any GL's texture limit (pictures that exceed that are still
// read, and the cache names them); the pixel limit is 128 MB of RGBA.
constexpr unsigned kMaxPictureSide = 1u << 16;
constexpr unsigned long long kMaxPicturePixels = 1ull << 25;

// True, with the reason in `error`, for a picture larger than the limits.
bool pictureTooLarge(unsigned long long width, unsigned long long height, std::string& error);

}  // namespace engine
