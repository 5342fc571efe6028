// Picture files: every PNG colour type reads as straight RGBA, JPEG reads and writes, and
// damaged or foreign files fail with a reason instead of crashing.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"
#include "support/ScratchFolder.h"

namespace {

using testsupport::ScratchFolder;

// Writes small pictures into a scratch folder, reads them back through the engine and compares
// sizes, bytes and the start of each failure reason. Colour type cases go from a PngLayout built
// by png() through writePng, which calls libpng directly, to loadImageFile. The band and cut-file
// tests take their pixels from stripedPicture and write them with writeRgbaPng or the engine's
// saveJpeg before readImageFileInBands hands them over piece by piece.
struct PngLayout {
    int colorType;
    int bitDepth;
    std::vector<unsigned char> rows;  // one row of two pixels in the file's own layout
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    bool grayKey = false;  // a tRNS entry marking gray 0 as transparent
};

// The size is fixed at 2 x 1, so rows must hold exactly two pixels in the given layout: 16 bytes
// for 16-bit RGBA, one byte for 1-bit gray.
void writePng(const std::string& path, const PngLayout& layout) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, layout.bitDepth, layout.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    // Alpha values match palette entries by index: {0, 77} makes entry 0 transparent and gives
    // entry 1 an alpha of 77.
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    // Zero-initialised, so its gray value is 0, the shade that grayKey marks as transparent.
    png_color_16 key{};
    if (layout.grayKey)
        png_set_tRNS(png, info, nullptr, 0, &key);
    // Writes the header with the palette and transparency set above, so those calls must come
    // before it and the pixel row after it.
    png_write_info(png, info);
    png_write_row(png, layout.rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

PngLayout png(int colorType, int bitDepth, std::vector<unsigned char> rows,
              std::vector<png_color> palette = {}, std::vector<png_byte> paletteAlpha = {},
              bool grayKey = false) {
    return {colorType, bitDepth, std::move(rows), std::move(palette), std::move(paletteAlpha),
            grayKey};
}

struct ColorTypeCase {
    const char* name;
    PngLayout layout;
    std::vector<unsigned char> expected;  // two RGBA pixels
};

TEST(ImageFile, EveryPngColorTypeReadsAsStraightRgba) {
    // Palette rows hold indices, so {1, 0} shows entry 1 first: 200, 100, 50, then 1, 2, 3. A
    // 16-bit sample is two bytes, high byte first, so {128, 0} is 0x8000 and must come back as
    // 128. In rgba8 the red stays 255 beside an alpha of 128; multiplied by its alpha it would be
    // 128.
    const std::vector<ColorTypeCase> cases = {
        {"rgba8",
         png(PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 128, 0, 255, 0, 255}),
         {255, 0, 0, 128, 0, 255, 0, 255}},
        {"rgb8",
         png(PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}),
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"gray8", png(PNG_COLOR_TYPE_GRAY, 8, {0, 200}), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"gray with a transparent key",
         png(PNG_COLOR_TYPE_GRAY, 8, {0, 200}, {}, {}, true),
         {0, 0, 0, 0, 200, 200, 200, 255}},
        {"gray+alpha",
         png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50, 255, 255}),
         {100, 100, 100, 50, 255, 255, 255, 255}},
        // Two 1-bit pixels: 1, 0 in the high bits of one byte.
        {"gray1", png(PNG_COLOR_TYPE_GRAY, 1, {0x80}), {255, 255, 255, 255, 0, 0, 0, 255}},
        {"palette",
         png(PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{1, 2, 3}, {200, 100, 50}}),
         {200, 100, 50, 255, 1, 2, 3, 255}},
        {"palette with alpha",
         png(PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{1, 2, 3}, {200, 100, 50}}, {0, 77}),
         {200, 100, 50, 77, 1, 2, 3, 0}},
        {"rgba16",
         png(PNG_COLOR_TYPE_RGBA, 16, {255, 255, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 255, 255}),
         {255, 0, 0, 128, 0, 0, 0, 255}},
    };
    ScratchFolder folder;
    for (const ColorTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".png");
        writePng(path, c.layout);
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(engine::loadImageFile(path, rgba, w, h, error)) << error;
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        EXPECT_EQ(rgba, c.expected);
    }
}

// The transparent pixel carries the colour 9, 9, 9, and the green one is full strength under an
// alpha of 128. An exact match therefore needs colour kept unmultiplied even where alpha is 0, and
// since the rows differ, a flipped picture fails.
TEST(ImageFile, SavedPngKeepsAlphaAndRowOrder) {
    ScratchFolder folder;
    // 2 x 2: top row red and transparent, bottom row half-covered green and blue.
    const std::vector<unsigned char> picture = {255, 0,   0, 255, 9, 9, 9,   0,
                                                0,   255, 0, 128, 0, 0, 255, 255};
    ASSERT_TRUE(engine::savePng(folder.file("p.png"), picture.data(), 2, 2));
    std::vector<unsigned char> back;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::loadImageFile(folder.file("p.png"), back, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, picture);
    // Nothing is left beside it from the write.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"p.png"});
}

TEST(ImageFile, SavedJpegReadsBackWithItsSizeAndColoursOverBlack) {
    ScratchFolder folder;
    const int w = 40, h = 24;
    std::vector<unsigned char> picture(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < picture.size(); i += 4) {
        // i / 4 is the pixel number and its remainder by w the column: i = 76 is column 19, still
        // left, and i = 80 is column 20, the first transparent one.
        const bool left = (i / 4) % w < static_cast<size_t>(w / 2);
        picture[i + 0] = 200;
        picture[i + 1] = 100;
        picture[i + 2] = 40;
        picture[i + 3] = left ? 255 : 0;  // the right half is transparent: black in a JPEG
    }
    ASSERT_TRUE(engine::saveJpeg(folder.file("p.jpg"), picture.data(), w, h, 95));
    std::vector<unsigned char> back;
    int bw = 0, bh = 0;
    ASSERT_TRUE(engine::loadImageFile(folder.file("p.jpg"), back, bw, bh));
    // Fatal, because the lambda below indexes the buffer with w and would read the wrong place for
    // another size.
    ASSERT_EQ(bw, w);
    ASSERT_EQ(bh, h);
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(back[(static_cast<size_t>(y) * w + x) * 4 + c]);
    };
    // Columns 5 and 35 lie well away from the edge at column 20, where JPEG's block compression
    // smears the two halves into each other. The margin of 6 allows for the loss at quality 95.
    EXPECT_NEAR(at(5, 12, 0), 200, 6);
    EXPECT_NEAR(at(5, 12, 1), 100, 6);
    EXPECT_NEAR(at(5, 12, 2), 40, 6);
    EXPECT_EQ(at(5, 12, 3), 255);
    EXPECT_LE(at(35, 12, 0), 6);
    EXPECT_LE(at(35, 12, 1), 6);
}

// A w x h RGBA picture whose every row differs from the next, as a PNG (interlaced or not).
std::vector<unsigned char> stripedPicture(int w, int h) {
    // Values wrap at 256, so row 256 repeats row 0, but neighbouring rows differ by 1 in red and
    // by 7 in blue. Pixel x = 2, y = 3 is 3, 2, 23, 255.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<unsigned char>(y), static_cast<unsigned char>(x),
                                     static_cast<unsigned char>(y * 7 + x), 255});
    return rgba;
}

void writeRgbaPng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h,
                  bool interlaced) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // png_write_image wants a pointer to each row and makes all the Adam7 passes itself. Row y
    // starts at byte y * w * 4, so with w = 300 row 2 starts at 2400. The cast only suits libpng's
    // non-const pointer type.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[y] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Pictures are handed over in bands, top first, that add up to the whole picture, each band
// far smaller than the picture: that is what keeps a page's decoded copy out of memory.
TEST(ImageFile, APictureComesInOrderedBandsThatMakeUpTheWholePicture) {
    const int w = 300, h = 400;  // 1,200-byte rows: several bands
    const std::vector<unsigned char> source = stripedPicture(w, h);
    ScratchFolder folder;
    // Both PNGs hold the same pixels. In the interlaced one they are spread over seven passes, so
    // a row is whole only once later passes have been read, yet the bands must still come out top
    // first.
    writeRgbaPng(folder.file("plain.png"), source, w, h, false);
    writeRgbaPng(folder.file("interlaced.png"), source, w, h, true);
    ASSERT_TRUE(engine::saveJpeg(folder.file("photo.jpg"), source.data(), w, h));
    struct Case {
        const char* file;
        bool exact;  // JPEG is lossy: it is compared with the whole read instead
    };
    for (const Case& c :
         {Case{"plain.png", true}, Case{"interlaced.png", true}, Case{"photo.jpg", false}}) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> assembled;
        int nextRow = 0, bands = 0, widest = 0;
        std::string error;
        ASSERT_TRUE(engine::readImageFileInBands(
            folder.file(c.file),
            [&](int pw, int ph) {
                EXPECT_EQ(pw, w);
                EXPECT_EQ(ph, h);
                return true;
            },
            [&](int y, int rows, unsigned char* rgba) {
                // nextRow is where the previous band ended, so a gap, an overlap or a band out of
                // order fails here. With the check against h after the read, the bands cover each
                // row exactly once.
                EXPECT_EQ(y, nextRow);
                EXPECT_GT(rows, 0);
                nextRow = y + rows;
                ++bands;
                widest = std::max(widest, rows);
                assembled.insert(assembled.end(), rgba, rgba + static_cast<size_t>(rows) * w * 4);
            },
            error))
            << error;
        EXPECT_EQ(nextRow, h);
        EXPECT_GE(bands, 3);
        // 131,072 bytes at 1,200 a row allow at most 109 rows in a band, so 400 rows need at least
        // four.
        EXPECT_LE(widest * w * 4, 128 * 1024);
        std::vector<unsigned char> whole;
        int ww = 0, wh = 0;
        ASSERT_TRUE(engine::loadImageFile(folder.file(c.file), whole, ww, wh));
        EXPECT_TRUE(assembled == whole);
        if (c.exact) {
            EXPECT_TRUE(assembled == source);
        }
    }
}

TEST(ImageFile, ARefusedSizeStopsTheReadBeforeAnyPixelAndACutFileFailsPartWay) {
    const int w = 256, h = 256;
    const std::vector<unsigned char> source = stripedPicture(w, h);
    ScratchFolder folder;
    writeRgbaPng(folder.file("p.png"), source, w, h, false);
    std::string error;
    int bands = 0;
    EXPECT_FALSE(engine::readImageFileInBands(
        folder.file("p.png"),
        [&](int, int) {
            // The callback puts its own reason in the same string the reader reports through, so
            // the reader must leave it alone after a refusal.
            error = "too wide for the test";
            return false;
        },
        [&](int, int, unsigned char*) { ++bands; }, error));
    EXPECT_EQ(error, "too wide for the test");
    EXPECT_EQ(bands, 0);

    // The file cut short in its pixel data: the first bands come, then the reason.
    std::FILE* in = std::fopen(folder.file("p.png").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
    std::fclose(in);
    folder.write("cut.png", bytes.substr(0, bytes.size() * 2 / 3));
    error.clear();
    int rowsSeen = 0;
    EXPECT_FALSE(engine::readImageFileInBands(
        folder.file("cut.png"), [](int, int) { return true; },
        [&](int, int rows, unsigned char*) { rowsSeen += rows; }, error));
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // rest of the message is free to vary.
    EXPECT_EQ(error.rfind("damaged PNG data", 0), 0u) << error;
    EXPECT_LT(rowsSeen, h);
}

TEST(ImageFile, UnreadableFilesFailWithTheirReason) {
    ScratchFolder folder;
    // The name ends in .png, yet the expected reason is that it is no picture: the content
    // decides, not the extension.
    folder.write("text.png", "this is not a picture at all");
    // A PNG signature followed by garbage.
    folder.write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'));
    // FF D8 opens a JPEG and FF E0 a segment in it, enough for the file to fail as damaged JPEG
    // data instead of as an unknown kind.
    folder.write("broken.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'y'));
    folder.write("empty.png", "");
    struct Case {
        const char* file;
        const char* reasonStart;
    };
    const Case cases[] = {{"absent.png", "file not found"},
                          {"text.png", "not a PNG or JPEG picture"},
                          {"empty.png", "not a PNG or JPEG picture"},
                          {"broken.png", "damaged PNG data"},
                          {"broken.jpg", "damaged JPEG data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> rgba;
        int w = -1, h = -1;
        std::string error;
        EXPECT_FALSE(engine::loadImageFile(folder.file(c.file), rgba, w, h, error));
        EXPECT_EQ(error.rfind(c.reasonStart, 0), 0u) << error;
    }
}

TEST(ImageFile, SavingIntoAMissingFolderFailsAndLeavesNothing) {
    ScratchFolder folder;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(engine::savePng(folder.file("no/such/folder/p.png"), pixel, 1, 1));
    EXPECT_FALSE(engine::saveJpeg(folder.file("no/such/folder/p.jpg"), pixel, 1, 1));
    // The folder exists this time; the width of 0 alone must make the save fail.
    EXPECT_FALSE(engine::savePng(folder.file("zero.png"), pixel, 0, 1));
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
