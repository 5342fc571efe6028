// Picture files: PNG through libpng, JPEG through libjpeg(-turbo).
// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/ImageLimits.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

// ---- PNG

struct PngErrorState {
    std::jmp_buf jump;
    char message[200];
};

void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message);
    std::longjmp(state->jump, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool readPng(FILE* file, std::vector<unsigned char>& rgba, int& width, int& height,
             std::string& error) {
    PngErrorState state{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Locals that live across the jump are set before it.
    std::vector<png_bytep> rows;
    if (!info || setjmp(state.jump)) {
        error = std::string("damaged PNG data (") + state.message + ")";
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        rgba.clear();
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (pictureTooLarge(w, h, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // Every colour type and depth ends as 8-bit RGBA.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        error = "unsupported PNG layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &rgba[static_cast<size_t>(y) * w * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// ---- JPEG

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

bool readJpeg(FILE* file, std::vector<unsigned char>& rgba, int& width, int& height,
              std::string& error) {
    jpeg_decompress_struct info;
    JpegError err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegQuiet;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        error = std::string("damaged JPEG data (") + err.message + ")";
        jpeg_destroy_decompress(&info);
        rgba.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (pictureTooLarge(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const JDIMENSION w = info.output_width, h = info.output_height;
    rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    row.resize(static_cast<size_t>(w) * 3);
    while (info.output_scanline < h) {
        JSAMPROW rowPointer = row.data();
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, &rowPointer, 1);
        unsigned char* dst = &rgba[static_cast<size_t>(y) * w * 4];
        for (JDIMENSION x = 0; x < w; ++x) std::memcpy(dst + x * 4, &row[x * 3], 3);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Writes into a file beside the target and renames it over the target, so a failed write
// leaves the previous picture whole.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path)
        : path_(path), temp_(path + kUnfinishedPictureSuffix) {
        file_ = std::fopen(temp_.c_str(), "wb");
    }
    ~AtomicFile() {
        if (file_) {
            std::fclose(file_);
            std::remove(temp_.c_str());
        }
    }
    FILE* get() const { return file_; }
    bool commit() {
        const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed || std::rename(temp_.c_str(), path_.c_str()) != 0) {
            std::remove(temp_.c_str());
            return false;
        }
        return true;
    }

private:
    std::string path_, temp_;
    FILE* file_ = nullptr;
};

}  // namespace

bool loadImageFile(const std::string& path, std::vector<unsigned char>& rgba, int& width,
                   int& height, std::string& error) {
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f) {
        error = "file not found";
        return false;
    }
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof(magic), file.f);
    std::rewind(file.f);
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0)
        return readPng(file.f, rgba, width, height, error);
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return readJpeg(file.f, rgba, width, height, error);
    error = "not a PNG or JPEG picture";
    return false;
}

bool savePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    AtomicFile out(path);
    if (!out.get())
        return false;
    PngErrorState state{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(state.jump)) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Screens and captures are saved often while a player waits; speed beats size.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.commit();
}

bool saveJpeg(const std::string& path, const unsigned char* rgba, int width, int height,
              int quality) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    AtomicFile out(path);
    if (!out.get())
        return false;
    jpeg_compress_struct info;
    JpegError err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegQuiet;
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out.get());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[static_cast<size_t>(x) * 3 + c] =
                    static_cast<unsigned char>((src[x * 4 + c] * a + 127) / 255);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return out.commit();
}

}  // namespace engine
