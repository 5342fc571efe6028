// The level screen's carousel as numbers: one card an activity, numbered as the activities'
// table numbers them (from 1), on four spots (front, left, right, back). Where each card
// stands and how deep when the screen opens on a card, and what a turn of one step leaves
// behind. The cards' moves in a turn are the screen's: each card takes the spot its neighbour
// holds (forward, the card numbered one lower's; back, one higher's).
//
// Four cards, as the game has, are arranged as drawn for them, side cards and depths by hand.
// Any other number follows one rule: the front card at z 10, the card numbered one lower on the
// left at z 9, one higher on the right at z 8 (both wrapping round), the others behind the
// front card at z 7; the previous arrow is dimmed on the first card, the next on the last.
#pragma once

#include <vector>

namespace carousel {

enum Spot { kFront, kLeft, kRight, kBack };

// The front card's z order: the one card a tap opens.
constexpr int kFrontZ = 10;
// An arrow at this opacity is dimmed: it answers no tap.
constexpr unsigned char kArrowDimmed = 150;
constexpr unsigned char kArrowLit = 255;
// A turn that leaves an arrow as it is.
constexpr int kUnchanged = -1;

struct Opening {
    std::vector<Spot> spotOf;  // by card number - 1
    std::vector<int> z;        // by card number - 1
    unsigned char previousOpacity, nextOpacity;
};

struct Turn {
    std::vector<int> z;  // by card number - 1, after the turn
    // The rear cards' scale: uniform, or (0.7 myscaleX, 0.7 myscaleY) as the first forward
    // turn of the four cards leaves them.
    bool uniformRearScale;
    int previousOpacity, nextOpacity;  // kUnchanged leaves the arrow as it is
};

// The carousel of `count` cards opening with card `front` (1 to count) in front.
Opening opening(int count, int front);

// What the turn from card `from` to card `to` (one step either way, 1 to count) leaves behind;
// false when there is no such turn (past either end, or not one step).
bool turn(int count, int from, int to, Turn& out);

}  // namespace carousel
