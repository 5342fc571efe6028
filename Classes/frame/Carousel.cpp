#include "frame/Carousel.h"

namespace carousel {

namespace {

// The four cards as drawn for them.
constexpr int kDrawnCount = 4;

// How the carousel opens on each card: the card on the front, left, right and back spots, and
// the depths of cards 1 to 4.
struct DrawnOpening {
    int cardAt[4];
    int z[4];
    unsigned char previousOpacity, nextOpacity;
};
constexpr DrawnOpening kDrawnOpenings[kDrawnCount] = {
    {{1, 2, 4, 3}, {10, 9, 8, 7}, kArrowDimmed, kArrowLit},
    {{2, 1, 3, 4}, {7, 10, 9, 8}, kArrowLit, kArrowLit},
    {{3, 4, 2, 1}, {7, 8, 10, 9}, kArrowLit, kArrowLit},
    {{4, 1, 3, 2}, {7, 8, 9, 10}, kArrowLit, kArrowDimmed},
};

// What each turn leaves behind: the depths of cards 1 to 4. The first forward turn keeps the
// rear cards' per-axis scale and leaves the next arrow as it is.
struct DrawnTurn {
    int from, to;
    int z[4];
    bool uniformRearScale;
    int previousOpacity, nextOpacity;
};
constexpr DrawnTurn kDrawnTurns[] = {
    {1, 2, {7, 10, 9, 8}, false, kArrowLit, kUnchanged},
    {2, 3, {8, 7, 10, 9}, true, kArrowLit, kArrowLit},
    {3, 4, {9, 8, 7, 10}, true, kArrowLit, kArrowDimmed},
    {4, 3, {7, 8, 10, 9}, true, kArrowLit, kArrowLit},
    {3, 2, {8, 10, 9, 7}, true, kArrowLit, kArrowLit},
    {2, 1, {10, 9, 7, 8}, true, kArrowDimmed, kArrowLit},
};

// The rule for any other number of cards: card `card` with card `front` in front.
Spot ruledSpot(int count, int front, int card) {
    const int ahead = ((card - front) % count + count) % count;
    if (ahead == 0)
        return kFront;
    if (ahead == count - 1)
        return kLeft;
    if (ahead == 1)
        return kRight;
    return kBack;
}

int ruledZ(Spot spot) {
    switch (spot) {
        case kFront:
            return kFrontZ;
        case kLeft:
            return 9;
        case kRight:
            return 8;
        case kBack:
            break;
    }
    return 7;
}

unsigned char previousArrow(int front) {
    return front == 1 ? kArrowDimmed : kArrowLit;
}

unsigned char nextArrow(int count, int front) {
    return front == count ? kArrowDimmed : kArrowLit;
}

}  // namespace

Opening opening(int count, int front) {
    Opening out;
    if (count == kDrawnCount) {
        const DrawnOpening& drawn = kDrawnOpenings[front - 1];
        out.spotOf.resize(kDrawnCount);
        for (int spot = kFront; spot <= kBack; ++spot)
            out.spotOf[drawn.cardAt[spot] - 1] = static_cast<Spot>(spot);
        out.z.assign(drawn.z, drawn.z + kDrawnCount);
        out.previousOpacity = drawn.previousOpacity;
        out.nextOpacity = drawn.nextOpacity;
        return out;
    }
    for (int card = 1; card <= count; ++card) {
        out.spotOf.push_back(ruledSpot(count, front, card));
        out.z.push_back(ruledZ(out.spotOf.back()));
    }
    out.previousOpacity = previousArrow(front);
    out.nextOpacity = nextArrow(count, front);
    return out;
}

bool turn(int count, int from, int to, Turn& out) {
    if (count == kDrawnCount) {
        for (const DrawnTurn& drawn : kDrawnTurns) {
            if (drawn.from == from && drawn.to == to) {
                out.z.assign(drawn.z, drawn.z + kDrawnCount);
                out.uniformRearScale = drawn.uniformRearScale;
                out.previousOpacity = drawn.previousOpacity;
                out.nextOpacity = drawn.nextOpacity;
                return true;
            }
        }
        return false;
    }
    if (from < 1 || from > count || to < 1 || to > count || (to - from != 1 && from - to != 1))
        return false;
    const Opening after = opening(count, to);
    out.z = after.z;
    out.uniformRearScale = true;
    out.previousOpacity = after.previousOpacity;
    out.nextOpacity = after.nextOpacity;
    return true;
}

}  // namespace carousel
