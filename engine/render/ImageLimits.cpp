// The picture readers' shared parts: the size limit, and reading a whole picture (the readers
// hand pictures over in bands).
#include "engine/render/ImageLimits.h"

#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

// Both limits are inclusive: 8192 x 4096 is exactly 2^25 pixels and passes, 8192 x 4097 does not.
// The sides are tested first, so the product is only formed from small numbers and cannot
// overflow. `error` is untouched when the picture fits.
bool pictureTooLarge(unsigned long long width, unsigned long long height, std::string& error) {
    if (width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels)
        return false;
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than can be read";
    return true;
}

bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height, std::string& error) {
    int w = 0;
    int h = 0;
    // The size callback allocates the whole picture, then each band is copied to its place, row y
    // starting at byte y * w * 4.
    const bool read = readImageFileInBands(
        path,
        [&](int pictureWidth, int pictureHeight) {
            w = pictureWidth;
            h = pictureHeight;
            rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
            return true;
        },
        [&](int y, int rows, unsigned char* pixels) {
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], pixels,
                        static_cast<size_t>(rows) * w * 4);
        },
        error);
    // Some bands may already be in `rgba`, so it is emptied; `width` and `height` keep the
    // caller's values.
    if (!read) {
        rgba.clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height) {
    std::string error;
    return loadImageFile(path, rgba, width, height, error);
}

}  // namespace engine
