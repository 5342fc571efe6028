// atlas_pack: packs the content pipeline's pictures into atlas pages (assetgen/atlases.py
// drives it). The packing is stb_rect_pack's (Debian's libstb-dev); pictures are read and
// pages written with libpng.
//
//   atlas_pack plan SIDE PADDING      stdin: "NAME W H" lines
//       Packs the pictures, each with PADDING pixels on every side, into pages of at most
//       SIDE x SIDE, as many as it takes, in the order the lines come. Prints
//       "page INDEX W H" for each page (cut to what it holds) and then
//       "frame NAME PAGE X Y W H" for each picture: where its own pixels start.
//   atlas_pack compose OUT W H PADDING   stdin: "PNG X Y W H" lines
//       Writes the page OUT (W x H) with each picture at (X, Y), premultiplied, its edge
//       pixels repeated into its padding so linear filtering at the edge never reads a
//       neighbour; the rest transparent black. Exits non-zero, naming the picture, when a
//       picture cannot be read, has another size or leaves the page.
#include <png.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "atlas_pack: %s\n", message.c_str());
    return 1;
}

bool readNumber(const char* text, int min, int max, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end || value < min || value > max)
        return false;
    out = static_cast<int>(value);
    return true;
}

struct Entry {
    std::string name;
    int w = 0, h = 0;
    int page = -1, x = 0, y = 0;
};

int plan(int side, int padding) {
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        std::istringstream words(line);
        Entry e;
        if (!(words >> e.name >> e.w >> e.h) || e.w <= 0 || e.h <= 0)
            return fail("cannot read \"" + line + "\" (NAME W H)");
        if (e.w + 2 * padding > side || e.h + 2 * padding > side)
            return fail(e.name + " does not fit a page of " + std::to_string(side));
        entries.push_back(e);
    }
    std::vector<stbrp_node> nodes(static_cast<size_t>(side));
    std::vector<std::pair<int, int>> pageSizes;
    size_t placed = 0;
    while (placed < entries.size()) {
        const int page = static_cast<int>(pageSizes.size());
        std::vector<stbrp_rect> rects;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].page >= 0)
                continue;
            stbrp_rect r{};
            r.id = static_cast<int>(i);
            r.w = entries[i].w + 2 * padding;
            r.h = entries[i].h + 2 * padding;
            rects.push_back(r);
        }
        stbrp_context context;
        stbrp_init_target(&context, side, side, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
        int width = 0, height = 0;
        for (const stbrp_rect& r : rects) {
            if (!r.was_packed)
                continue;
            Entry& e = entries[static_cast<size_t>(r.id)];
            e.page = page;
            e.x = r.x + padding;
            e.y = r.y + padding;
            width = std::max(width, r.x + r.w);
            height = std::max(height, r.y + r.h);
            ++placed;
        }
        if (width == 0)
            return fail("the packer placed nothing on a page");
        pageSizes.push_back({width, height});
    }
    for (size_t p = 0; p < pageSizes.size(); ++p)
        std::printf("page %zu %d %d\n", p, pageSizes[p].first, pageSizes[p].second);
    for (const Entry& e : entries)
        std::printf("frame %s %d %d %d %d %d\n", e.name.c_str(), e.page, e.x, e.y, e.w, e.h);
    return 0;
}

int compose(const char* out, int width, int height, int padding) {
    std::vector<unsigned char> page(static_cast<size_t>(width) * height * 4, 0);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string path;
        int x = 0, y = 0, w = 0, h = 0;
        if (!(words >> path >> x >> y >> w >> h))
            return fail("cannot read \"" + line + "\" (PNG X Y W H)");
        if (x - padding < 0 || y - padding < 0 || x + w + padding > width ||
            y + h + padding > height)
            return fail(path + " leaves the page");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return fail("cannot read " + path + ": " + image.message);
        image.format = PNG_FORMAT_RGBA;
        if (static_cast<int>(image.width) != w || static_cast<int>(image.height) != h) {
            png_image_free(&image);
            return fail(path + " is " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + ", not " + std::to_string(w) + " x " +
                        std::to_string(h));
        }
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            return fail("cannot read " + path + ": " + image.message);
        // Premultiplied, as the engine draws; the padding repeats the nearest edge pixel.
        for (int py = -padding; py < h + padding; ++py) {
            const int sy = std::clamp(py, 0, h - 1);
            for (int px = -padding; px < w + padding; ++px) {
                const int sx = std::clamp(px, 0, w - 1);
                const unsigned char* s = &pixels[(static_cast<size_t>(sy) * w + sx) * 4];
                unsigned char* d = &page[(static_cast<size_t>(y + py) * width + (x + px)) * 4];
                const unsigned a = s[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<unsigned char>((s[c] * a + 127) / 255);
                d[3] = s[3];
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Premultiplied pixels stored as they are: the frame list says so, and the engine reads
    // them so.
    const std::string tmp = std::string(out) + ".tmp";
    if (!png_image_write_to_file(&image, tmp.c_str(), 0, page.data(), 0, nullptr))
        return fail(std::string("cannot write ") + out + ": " + image.message);
    if (std::rename(tmp.c_str(), out) != 0)
        return fail(std::string("cannot write ") + out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    int side = 0, padding = 0, width = 0, height = 0;
    if (mode == "plan" && argc == 4 && readNumber(argv[2], 1, 16384, side) &&
        readNumber(argv[3], 0, 64, padding))
        return plan(side, padding);
    if (mode == "compose" && argc == 6 && readNumber(argv[3], 1, 16384, width) &&
        readNumber(argv[4], 1, 16384, height) && readNumber(argv[5], 0, 64, padding))
        return compose(argv[2], width, height, padding);
    return fail("usage: atlas_pack plan SIDE PADDING | compose OUT W H PADDING (lines on stdin)");
}
