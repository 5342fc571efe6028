// The level screen's carousel as numbers: the four cards as drawn for them, and the rule for
// any other number of cards, whose turns must land every card where the next opening puts it.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/Carousel.h"

namespace {

using carousel::kBack;
using carousel::kFront;
using carousel::kLeft;
using carousel::kRight;

TEST(CarouselTest, FourCardsOpenAsDrawnForThem) {
    struct Case {
        int front;
        carousel::Spot spots[4];  // of cards 1 to 4: hair salon, spa, make-up, wardrobe
    };
    const Case cases[] = {
        {1, {kFront, kLeft, kBack, kRight}},
        {2, {kLeft, kFront, kRight, kBack}},
        {3, {kBack, kRight, kFront, kLeft}},
        {4, {kLeft, kBack, kRight, kFront}},
    };
    for (const Case& c : cases) {
        const carousel::Opening opening = carousel::opening(4, c.front);
        ASSERT_EQ(opening.spotOf.size(), 4u);
        for (int card = 1; card <= 4; ++card)
            EXPECT_EQ(opening.spotOf[card - 1], c.spots[card - 1]) << c.front << ", card " << card;
    }
}

TEST(CarouselTest, OnlyTheFrontCardIsAtTheFrontDepthAndTheArrowsDimAtTheEnds) {
    for (int count = 1; count <= 7; ++count) {
        for (int front = 1; front <= count; ++front) {
            SCOPED_TRACE(testing::Message() << count << " cards, " << front << " in front");
            const carousel::Opening opening = carousel::opening(count, front);
            ASSERT_EQ(static_cast<int>(opening.z.size()), count);
            EXPECT_EQ(opening.z[front - 1], carousel::kFrontZ);
            EXPECT_EQ(opening.spotOf[front - 1], kFront);
            EXPECT_EQ(std::count(opening.z.begin(), opening.z.end(), carousel::kFrontZ), 1);
            EXPECT_EQ(std::count(opening.spotOf.begin(), opening.spotOf.end(), kFront), 1);
            EXPECT_EQ(opening.previousOpacity,
                      front == 1 ? carousel::kArrowDimmed : carousel::kArrowLit);
            EXPECT_EQ(opening.nextOpacity,
                      front == count ? carousel::kArrowDimmed : carousel::kArrowLit);
        }
    }
}

TEST(CarouselTest, ATurnBringsItsCardToTheFrontDepthAndNoTurnPassesTheEnds) {
    for (int count = 2; count <= 7; ++count) {
        for (int from = 1; from <= count; ++from) {
            for (int to : {from - 1, from + 1}) {
                carousel::Turn turn;
                const bool exists = carousel::turn(count, from, to, turn);
                EXPECT_EQ(exists, to >= 1 && to <= count) << count << ": " << from << " to " << to;
                if (!exists)
                    continue;
                EXPECT_EQ(turn.z[to - 1], carousel::kFrontZ)
                    << count << ": " << from << " to " << to;
                EXPECT_EQ(std::count(turn.z.begin(), turn.z.end(), carousel::kFrontZ), 1);
            }
        }
    }
    carousel::Turn turn;
    EXPECT_FALSE(carousel::turn(4, 1, 3, turn));
    EXPECT_FALSE(carousel::turn(5, 1, 3, turn));
    EXPECT_FALSE(carousel::turn(5, 2, 2, turn));
}

// Beyond the four drawn cards the carousel is one ring: after a turn each card stands on the
// spot its neighbour held (forward, the card numbered one lower's), at the depth the opening on
// the new front card gives it.
TEST(CarouselTest, AnyOtherNumberOfCardsTurnsWhereItsNextOpeningStands) {
    for (int count : {2, 3, 5, 6}) {
        for (int from = 1; from <= count; ++from) {
            for (int step : {+1, -1}) {
                const int to = from + step;
                if (to < 1 || to > count)
                    continue;
                SCOPED_TRACE(testing::Message() << count << " cards, " << from << " to " << to);
                const carousel::Opening before = carousel::opening(count, from);
                const carousel::Opening after = carousel::opening(count, to);
                carousel::Turn turn;
                ASSERT_TRUE(carousel::turn(count, from, to, turn));
                for (int card = 1; card <= count; ++card) {
                    const int neighbour =
                        step > 0 ? (card == 1 ? count : card - 1) : (card == count ? 1 : card + 1);
                    EXPECT_EQ(before.spotOf[neighbour - 1], after.spotOf[card - 1]) << card;
                    EXPECT_EQ(turn.z[card - 1], after.z[card - 1]) << card;
                }
            }
        }
    }
}

}  // namespace
