// What changed on the screen from one frame to the next, worked out from what the two frames
// drew: every quad the screen is drawn with, as the renderer hands it to GL (corners, colours,
// texture and what the texture held, blend, colour mask), compared in drawing order. A pixel
// that no unmatched quad of either frame covers is covered by the same quads in the same
// order in both frames, so it ends the same; the boxes of the unmatched quads, merged into a
// few rectangles, are all that must be drawn again.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels [x0, x1) x [y0, y1) of a framebuffer, rows counted from the bottom as GL counts them.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const {
        return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * static_cast<long long>(y1 - y0);
    }
    bool intersects(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelRect unionWith(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

// One quad drawn on the screen, as exactly as it reaches the pixels. Compared byte by byte:
// no padding, every field set.
struct DrawnQuad {
    float corners[16];             // x, y, u, v of the four corners in the renderer's order
    unsigned char colors[16];      // r, g, b, a of each corner
    std::uint64_t textureContent;  // the texture's content stamp (0: no texture)
    std::uint32_t texture;         // the GL name sampled (0: colour only)
    std::uint16_t blendSrc, blendDst;
    std::uint8_t colorMask;
    std::uint8_t unused[7];

    bool operator==(const DrawnQuad& o) const;
    std::uint64_t hash() const;
};
static_assert(sizeof(DrawnQuad) == 104, "DrawnQuad is compared as bytes: no padding");

// The union of damaged boxes as at most kMaxRects rectangles. Two rectangles are drawn as
// their union where that adds few pixels (every rectangle drawn costs a pass over the frame's
// quads and a clear).
class DamageRegion {
public:
    static constexpr int kMaxRects = 8;
    // A union that adds no more than this many pixels over its parts is drawn as one.
    static constexpr long long kMergeSlack = 48 * 48;

    void clear() { rects_.clear(); }
    void add(PixelRect box);
    bool isEmpty() const { return rects_.empty(); }
    const std::vector<PixelRect>& rects() const { return rects_; }
    // Pixels covered, overlaps counted again (what drawing the rectangles costs).
    long long area() const;

private:
    std::vector<PixelRect> rects_;
};

// Pairs the quads two frames drew: a quad of `now` matches an equal quad of `before` that
// comes after the last one matched, so matched quads keep their order. Unmatched quads
// are marked 0 in `beforeMatched` / `nowMatched` (resized to fit), matched ones 1.
class QuadMatcher {
public:
    void match(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now,
               std::vector<unsigned char>& beforeMatched, std::vector<unsigned char>& nowMatched);
    // After match: the quad of `before` that the quad `now[j]` was paired with, or -1.
    int partnerOf(size_t j) const { return partners_[j]; }

private:
    std::vector<int> partners_;
    std::vector<int> buckets_;
    std::vector<int> next_;
};

}  // namespace engine
