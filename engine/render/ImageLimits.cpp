// The picture readers' shared parts: the size limit, and reading without asking the reason.
#include "engine/render/ImageLimits.h"

#include "engine/render/Texture2D.h"

namespace engine {

bool pictureTooLarge(unsigned long long width, unsigned long long height, std::string& error) {
    if (width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels)
        return false;
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than can be read";
    return true;
}

bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height) {
    std::string error;
    return loadImageFile(path, rgba, width, height, error);
}

}  // namespace engine
