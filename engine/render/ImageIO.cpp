// Picture files: PNG through libpng, JPEG through libjpeg(-turbo).
// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/ImageLimits.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Closes the file on every return path of the reader, including the return that follows a jump out
// of libpng or libjpeg.
struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

// ---- PNG

struct PngErrorState {
    // Must be filled by setjmp before a libpng call can fail, because pngError jumps to it without
    // a check.
    std::jmp_buf jump;
    char message[200];
};

// libpng requires that its error handler does not return. This one stores the message, cut to 199
// characters if longer, and jumps back to the setjmp in readPng or savePng, which frees the libpng
// structs and returns false.
void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message);
    std::longjmp(state->jump, 1);
}

// Warnings concern damage libpng can read past, so they are dropped and decoding goes on.
void pngWarning(png_structp, png_const_charp) {}

// The rows handed over at a time: a band small enough to be carved from the heap and used
// again, so that reading a page never holds a whole decoded copy of it.
constexpr size_t kBandBytes = 128 * 1024;

// Whole rows that fit in kBandBytes, but at least one. A row 1000 pixels wide takes 4000 bytes, so
// 131072 / 4000 gives 32 rows; a row 65536 pixels wide takes 262144 bytes, the division gives 0
// and the result is raised to 1. The inner max keeps a zero row size from dividing by zero.
int rowsPerBand(size_t rowBytes) {
    return static_cast<int>(std::max<size_t>(1, kBandBytes / std::max<size_t>(1, rowBytes)));
}

// Hands `rgba` (w x h, whole) over in bands, as a reader that cannot go row by row must.
void handOverInBands(unsigned char* rgba, int w, int h, const PictureBand& band) {
    // The last band may be shorter: 100 rows in bands of 32 are handed over as 32, 32, 32 and 4.
    const int rows = rowsPerBand(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; y += rows)
        band(y, std::min(rows, h - y), rgba + static_cast<size_t>(y) * w * 4);
}

// The buffers live in the caller, out of reach of the jump's register restore.
struct PngBuffers {
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
};

// Calls `size` once, after the header has passed the limits and before any pixel is decoded, then
// `band` from the top row down. If `size` returns false, reading stops with `error` left as it
// was. Damage found late makes this return false after some bands have already been handed over,
// so the receiver must discard them.
bool readPng(FILE* file, const PictureSize& size, const PictureBand& band, PngBuffers& buffers,
             std::string& error) {
    PngErrorState state{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Every later libpng error lands here. `png` and `info` got their values before setjmp and are
    // not assigned again before a jump, so both are still valid for the cleanup. A failed
    // png_create_info_struct takes the same path, with an empty message.
    if (!info || setjmp(state.jump)) {
        error = std::string("damaged PNG data (") + state.message + ")";
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, file);
    // libpng itself now rejects a longer side inside png_read_info. The product of the sides is
    // left to pictureTooLarge below.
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
    // This also unpacks palette indexes of fewer than 8 bits, so the next step only has to deal
    // with grey.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given as a tRNS chunk, per palette entry or as one colour, becomes a real alpha
    // channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // `colorType` is the type in the file, so a picture whose tRNS became alpha gets here too. The
    // filler adds a byte only to rows that still have no alpha, so such a picture stays at four
    // channels.
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Has to come before png_read_update_info. It returns 1 for a plain picture and 7 for an
    // interlaced one.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // The row size is that of the transformed rows, known only after the update. The buffers below
    // are sized for w * 4 bytes a row, so any other layout would not fit them.
    if (png_get_rowbytes(png, info) != rowBytes) {
        error = "unsupported PNG layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!size(static_cast<int>(w), static_cast<int>(h))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (passes > 1) {
        // Interlaced: every pass touches every band, so the whole picture is decoded first.
        buffers.pixels.assign(rowBytes * h, 0);
        buffers.rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) buffers.rows[y] = &buffers.pixels[y * rowBytes];
        png_read_image(png, buffers.rows.data());
        png_read_end(png, nullptr);
        // All decoding is over before the first band goes out, so an interlaced picture with fatal
        // damage hands over nothing.
        png_destroy_read_struct(&png, &info, nullptr);
        handOverInBands(buffers.pixels.data(), static_cast<int>(w), static_cast<int>(h), band);
        return true;
    }
    const int perBand = rowsPerBand(rowBytes);
    buffers.pixels.assign(rowBytes * static_cast<size_t>(perBand), 0);
    buffers.rows.resize(static_cast<size_t>(perBand));
    // The row pointers are set once and every band is decoded into the same memory. The callback
    // must therefore copy or upload its rows before it returns.
    for (int r = 0; r < perBand; ++r) buffers.rows[r] = &buffers.pixels[r * rowBytes];
    for (png_uint_32 y = 0; y < h; y += static_cast<png_uint_32>(perBand)) {
        const png_uint_32 rows = std::min<png_uint_32>(static_cast<png_uint_32>(perBand), h - y);
        png_read_rows(png, buffers.rows.data(), nullptr, rows);
        band(static_cast<int>(y), static_cast<int>(rows), buffers.pixels.data());
    }
    // Reads on to the end of the file's chunks. A fatal error here still makes the read fail,
    // although all rows have been handed over.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG

struct JpegError {
    // Must stay the first member: libjpeg only knows a pointer to `base`, and jpegErrorExit casts
    // it back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process. This one formats the message while `info` is still
// intact, then jumps to the setjmp of readJpeg or saveJpeg.
void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Replaces the hook that prints warnings and trace messages, so data libjpeg can recover from is
// decoded without a word.
void jpegQuiet(j_common_ptr, int) {}

struct JpegBuffers {
    std::vector<unsigned char> row;   // one decoded RGB row
    std::vector<unsigned char> band;  // RGBA rows
};

// Keeps to the same contract as readPng: `size` once, then bands from the top, and false if
// anything fails, even after bands were handed over.
bool readJpeg(FILE* file, const PictureSize& size, const PictureBand& band, JpegBuffers& buffers,
              std::string& error) {
    jpeg_decompress_struct info;
    JpegError err{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // its failures through it.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        error = std::string("damaged JPEG data (") + err.message + ")";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (pictureTooLarge(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set between the header, which picks a default, and the start of decoding, which fixes it.
    // Grey pictures are widened to RGB; a colour space libjpeg cannot convert to RGB, such as
    // CMYK, ends in jpegErrorExit.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const JDIMENSION w = info.output_width, h = info.output_height;
    if (!size(static_cast<int>(w), static_cast<int>(h))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const int perBand = rowsPerBand(rowBytes);
    buffers.band.assign(rowBytes * static_cast<size_t>(perBand), 255);
    buffers.row.resize(static_cast<size_t>(w) * 3);
    // jpeg_read_scanlines advances output_scanline, so the inner loop's reads are what move this
    // loop on.
    while (info.output_scanline < h) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION rows = std::min<JDIMENSION>(static_cast<JDIMENSION>(perBand), h - first);
        for (JDIMENSION r = 0; r < rows; ++r) {
            JSAMPROW rowPointer = buffers.row.data();
            jpeg_read_scanlines(&info, &rowPointer, 1);
            unsigned char* dst = &buffers.band[r * rowBytes];
            for (JDIMENSION x = 0; x < w; ++x) {
                // Three bytes become four: pixel 2 is read from bytes 6 to 8 and written to bytes
                // 8 to 10, with its alpha at 11.
                std::memcpy(dst + x * 4, &buffers.row[x * 3], 3);
                // Written for each band, because the callback gets a writable pointer and the
                // buffer is used again.
                dst[x * 4 + 3] = 255;
            }
        }
        band(static_cast<int>(first), static_cast<int>(rows), buffers.band.data());
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Writes into a file beside the target and renames it over the target, so a failed write
// leaves the previous picture whole.
class AtomicFile {
public:
    // If the file cannot be opened, get() returns null; callers must check that before writing or
    // calling commit().
    explicit AtomicFile(const std::string& path)
        : path_(path), temp_(path + kUnfinishedPictureSuffix) {
        file_ = std::fopen(temp_.c_str(), "wb");
    }
    // Without a commit the half-written file is closed and deleted. The savers rely on this for
    // their early returns, also after a jump.
    ~AtomicFile() {
        if (file_) {
            std::fclose(file_);
            std::remove(temp_.c_str());
        }
    }
    FILE* get() const { return file_; }
    // Call once, after the last write. ferror also catches a write that failed earlier, and the
    // close is checked because it too can report a failed write.
    bool commit() {
        const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
        const bool closed = std::fclose(file_) == 0;
        // The file is closed whatever the outcome, so the destructor must not close it again or
        // remove anything.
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

// The format is chosen by the file's first bytes, not by its name, so a JPEG called "x.png" is
// still read.
bool readImageFileInBands(const std::string& path, const PictureSize& size, const PictureBand& band,
                          std::string& error) {
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f) {
        error = "file not found";
        return false;
    }
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof(magic), file.f);
    // Both libraries expect to read the signature themselves, so the file goes back to its start.
    std::rewind(file.f);
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
        PngBuffers buffers;
        return readPng(file.f, size, band, buffers, error);
    }
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        JpegBuffers buffers;
        return readJpeg(file.f, size, band, buffers, error);
    }
    error = "not a PNG or JPEG picture";
    return false;
}

// Expects 8-bit RGBA with no padding between rows, top row first, and stores the alpha as it is.
// The target is replaced only by the commit at the end.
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

// JPEG has no alpha, so each colour is multiplied by it, which amounts to laying the picture over
// black. The colours must therefore not be premultiplied already.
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
    // Built before setjmp, so a jump cannot skip its construction or its destructor.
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
    // Quality is held to 1 through 100: 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&info, quality < 1 ? 1 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned a = src[x * 4 + 3];
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127)
            // / 255 = 100. Alpha 255 leaves the colour unchanged, alpha 0 gives black.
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
