// Pictures as the engine reads them (PNG through libpng, JPEG through libjpeg): any file
// gives pixels of the size it states, or a reason; nothing asks for more memory than the
// reader's limits.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::writeInput("fuzz-picture", data, size);
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    std::string error;
    if (engine::loadImageFile(path, rgba, width, height, error)) {
        FUZZ_CHECK(width > 0 && height > 0);
        FUZZ_CHECK(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
