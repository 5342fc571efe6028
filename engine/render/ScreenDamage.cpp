#include "engine/render/ScreenDamage.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Steps a look-up walks along one hash chain before it gives up on a match (many equal
// quads, e.g. a pile of identical bubbles): an unmatched quad only costs its box.
constexpr int kMaxChainSteps = 64;

long long unionCost(const PixelRect& a, const PixelRect& b) {
    return a.unionWith(b).area() - a.area() - b.area();
}

}  // namespace

PixelRect PixelRect::unionWith(const PixelRect& o) const {
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool DrawnQuad::operator==(const DrawnQuad& o) const {
    return std::memcmp(this, &o, sizeof(DrawnQuad)) == 0;
}

std::uint64_t DrawnQuad::hash() const {
    // FNV-1a over 64-bit words.
    std::uint64_t words[sizeof(DrawnQuad) / 8];
    std::memcpy(words, this, sizeof(words));
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t w : words) {
        h ^= w;
        h *= 1099511628211ull;
        h ^= h >> 29;
    }
    return h;
}

void DamageRegion::add(PixelRect box) {
    if (box.isEmpty())
        return;
    // Swallow every rectangle that is cheaper drawn together with the box, again with the
    // grown box, until none is.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].intersects(box) || unionCost(rects_[i], box) <= kMergeSlack) {
                box = box.unionWith(rects_[i]);
                rects_[i] = rects_.back();
                rects_.pop_back();
                merged = true;
                break;
            }
        }
    }
    if (static_cast<int>(rects_.size()) < kMaxRects) {
        rects_.push_back(box);
        return;
    }
    // Full: the box joins the rectangle it adds the fewest pixels to.
    size_t best = 0;
    for (size_t i = 1; i < rects_.size(); ++i) {
        if (unionCost(rects_[i], box) < unionCost(rects_[best], box))
            best = i;
    }
    const PixelRect grown = rects_[best].unionWith(box);
    rects_[best] = rects_.back();
    rects_.pop_back();
    add(grown);
}

long long DamageRegion::area() const {
    long long total = 0;
    for (const PixelRect& r : rects_) total += r.area();
    return total;
}

void QuadMatcher::match(const std::vector<DrawnQuad>& before, const std::vector<DrawnQuad>& now,
                        std::vector<unsigned char>& beforeMatched,
                        std::vector<unsigned char>& nowMatched) {
    const size_t n = before.size(), m = now.size();
    beforeMatched.assign(n, 0);
    nowMatched.assign(m, 0);
    partners_.assign(m, -1);
    // Most frames change little: the same quads lead and trail.
    size_t head = 0;
    while (head < n && head < m && before[head] == now[head]) {
        beforeMatched[head] = nowMatched[head] = 1;
        partners_[head] = static_cast<int>(head);
        ++head;
    }
    size_t tailBefore = n, tailNow = m;
    while (tailBefore > head && tailNow > head && before[tailBefore - 1] == now[tailNow - 1]) {
        beforeMatched[--tailBefore] = 1;
        nowMatched[--tailNow] = 1;
        partners_[tailNow] = static_cast<int>(tailBefore);
    }
    if (head == tailBefore || head == tailNow)
        return;

    // The middle: chains of earlier quads by hash, in drawing order.
    size_t bucketCount = 64;
    while (bucketCount < 2 * (tailBefore - head)) bucketCount *= 2;
    buckets_.assign(bucketCount, -1);
    next_.assign(n, -1);
    for (size_t i = tailBefore; i-- > head;) {
        const size_t bucket = before[i].hash() & (bucketCount - 1);
        next_[i] = buckets_[bucket];
        buckets_[bucket] = static_cast<int>(i);
    }
    int last = static_cast<int>(head) - 1;
    for (size_t j = head; j < tailNow; ++j) {
        const size_t bucket = now[j].hash() & (bucketCount - 1);
        int steps = 0;
        for (int i = buckets_[bucket]; i >= 0 && steps < kMaxChainSteps; i = next_[i], ++steps) {
            if (i <= last || beforeMatched[i] || !(before[i] == now[j]))
                continue;
            beforeMatched[i] = nowMatched[j] = 1;
            partners_[j] = i;
            last = i;
            break;
        }
    }
}

}  // namespace engine
