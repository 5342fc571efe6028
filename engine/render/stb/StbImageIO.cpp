// Picture files for builds without libpng and libjpeg (the web page): stb's header-only PNG and
// JPEG codecs, with the same interface, limits and messages as engine/render/ImageIO.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

#include "engine/render/ImageLimits.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Appends the file in pieces of up to 64 KB, so its size need not be known first: 102400 bytes
// arrive as 65536 and then 36864. An empty file succeeds with no bytes and is turned down later by
// the signature tests.
bool readWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char buffer[64 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    // fread gives 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it has to be asked before the file is closed.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool isPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first, so a file shorter than the signature is never compared past its
    // end.
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool isJpeg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// stb hands over its output through this callback, for a JPEG in many small pieces, so each call
// has to append to the vector passed as `context` and never replace what it holds.
void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Writes beside the target and renames over it, so a failed write leaves the previous picture.
bool writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    // An empty result would otherwise replace a good picture with an empty file.
    if (bytes.empty())
        return false;
    const std::string temporary = path + kUnfinishedPictureSuffix;
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    // fwrite may only fill the stdio buffer, so a full disk can show up first at the flush or the
    // close; both results count.
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only after a complete write and close. Whichever step fails, the
    // temporary file is removed.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// `size` hears the dimensions once, before the first band, and can turn the picture down by
// returning false; the result is then false with no message written here. Otherwise `band` gets
// the first row, the row count and the pixels, from the top down.
bool readImageFileInBands(const std::string& path, const PictureSize& size, const PictureBand& band,
                          std::string& error) {
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes)) {
        error = "file not found";
        return false;
    }
    const bool png = isPng(bytes);
    if (!png && !isJpeg(bytes)) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    const char* kind = png ? "PNG" : "JPEG";
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Only the header is read here, so the size limits are applied before memory for the pixels is
    // taken.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        error = std::string("damaged ") + kind + " data (" + stbi_failure_reason() + ")";
        return false;
    }
    if (pictureTooLarge(static_cast<unsigned>(w), static_cast<unsigned>(h), error))
        return false;
    // Every colour type and depth ends as 8-bit RGBA; stb decodes whole pictures only.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("damaged ") + kind + " data (" + stbi_failure_reason() + ")";
        return false;
    }
    // The swap frees the compressed file at once, where clear() would keep its capacity while the
    // callbacks work.
    std::vector<unsigned char>().swap(bytes);
    const bool wanted = size(w, h);
    if (wanted) {
        // Bands hold about 128 KB: at width 1000 a row is 4000 bytes, so 32 rows each, and a
        // height of 100 gives 32, 32, 32 and 4. A row above 128 KB divides to 0; the max makes
        // that 1, without which the loop would not advance.
        const int perBand = std::max(1, 128 * 1024 / (w * 4));
        for (int y = 0; y < h; y += perBand)
            band(y, std::min(perBand, h - y), pixels + static_cast<size_t>(y) * w * 4);
    }
    // Freed on refusal too. The band pointers die here, so a callback must copy or upload what it
    // needs before it returns.
    stbi_image_free(pixels);
    return wanted;
}

bool savePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // Screens and captures are saved often while a player waits; speed beats size.
    stbi_write_png_compression_level = 3;
    std::vector<unsigned char> encoded;
    if (!stbi_write_png_to_func(appendToVector, &encoded, width, height, 4, rgba, width * 4))
        return false;
    return writeAtomically(path, encoded);
}

bool saveJpeg(const std::string& path, const unsigned char* rgba, int width, int height,
              int quality) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // JPEG has no alpha: the colours are laid over black, as a premultiplied texture shows them.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
        // leaves a colour unchanged and alpha 0 gives black.
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<unsigned char>((rgba[i * 4 + c] * a + 127) / 255);
    }
    std::vector<unsigned char> encoded;
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!stbi_write_jpg_to_func(appendToVector, &encoded, width, height, 3, rgb.data(), q))
        return false;
    return writeAtomically(path, encoded);
}

}  // namespace engine
