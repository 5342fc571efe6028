// The salon's strand geometry and panel tables, without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "hair/HairGeometry.h"
#include "hair/HairTools.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace hair;

const Size kStrandPicture{80, 400};

TEST(HairGeometry, TheStrandBoxReachesPastTheTipAndCountsItsEdges) {
    const struct {
        Vec2 local;
        float extraHeight, extraWidth;
        bool inside;
    } cases[] = {
        {{40, 200}, kStrandBoxExtension, 0, true},
        {{0, 0}, kStrandBoxExtension, 0, true},         // a corner counts
        {{80, 600}, kStrandBoxExtension, 0, true},      // the far corner too
        {{40, 600.5f}, kStrandBoxExtension, 0, false},  // beyond the extension
        {{80.5f, 10}, kStrandBoxExtension, 0, false},   // beside the strand
        {{40, -0.5f}, kStrandBoxExtension, 0, false},   // below the root end
        {{40, 450}, 0, 0, false},                       // back strands' oil box stops at the tip
        {{250, 450}, kStrandBoxExtension, kStrandBoxExtension, true},  // the razor's wide box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        EXPECT_EQ(inStrandBox(c.local, kStrandPicture, c.extraHeight, c.extraWidth), c.inside);
    }
}

TEST(HairGeometry, TheShampoosScalpReachIsTwoHundredPastTheRoot) {
    // A point that carries to (w / 2, -150) is shifted by 200 into the box; -250 is not.
    EXPECT_TRUE(inStrandBox({40, -150 + 200.0f}, kStrandPicture, 200));
    EXPECT_FALSE(inStrandBox({40, -250 + 200.0f}, kStrandPicture, 200));
}

TEST(HairGeometry, ATrimmerSpeckIsNotLive) {
    EXPECT_TRUE(isLive(1.0f, 1.0f));
    EXPECT_TRUE(isLive(0.051f, 1.0f));
    EXPECT_FALSE(isLive(0.05f, 1.0f));
    EXPECT_FALSE(isLive(0.04f, 1.0f));  // what the trimmer leaves
}

TEST(HairGeometry, AStepRunsEveryTenPoints) {
    EXPECT_FALSE(movedEnough({100, 100}, {109.9f, 100}));
    EXPECT_TRUE(movedEnough({100, 100}, {110, 100}));
    EXPECT_TRUE(movedEnough({100, 100}, {106, 108}));  // 10 along the diagonal
    EXPECT_FALSE(movedEnough({100, 100}, {105, 105}));
}

TEST(HairGeometry, DragAnglesAreClockwiseFromStraightUp) {
    const struct {
        Vec2 to;
        float degrees;
    } cases[] = {
        {{100, 200}, 0}, {{200, 100}, 90}, {{200, 0}, 135}, {{0, 100}, -90}, {{100, 0}, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dragAngle({100, 100}, c.to), c.degrees, 1e-4) << c.to.x << ", " << c.to.y;
}

TEST(HairGeometry, ATowelStrokeDownAndRightCombsAnUnturnedStrandTo135) {
    // the strand's rotation equals its recorded one: it ends at the drag's angle
    const float a = dragAngle({300, 600}, {350, 550});
    EXPECT_NEAR(combedRotation(180, 180, a), 135, 1e-4);
    // a strand turned since its rotation was recorded keeps that turn on top
    EXPECT_NEAR(combedRotation(190, 180, a), 145, 1e-4);
}

TEST(HairGeometry, TheDryerTurnsStrandsAwayFromIt) {
    const Vec2 root{384, 800};
    const struct {
        Vec2 dryer;
        float rotation;
    } cases[] = {
        {{384, 900}, 180},  // straight above: the strand hangs straight down
        {{284, 800}, 90},   // on the left: it points right
        {{484, 800}, 270},  // on the right: it points left
        {{384, 700}, 360},  // below: it stands up
    };
    for (const auto& c : cases)
        EXPECT_NEAR(dryerRotation(root, c.dryer), c.rotation, 1e-4)
            << c.dryer.x << ", " << c.dryer.y;
}

TEST(HairGeometry, TheDryersDrawingOrderIsTheTruncatedDistanceFrom1800) {
    EXPECT_EQ(dryerZOrder({0, 0}, {0, 0}), 1800);
    EXPECT_EQ(dryerZOrder({0, 0}, {0, 100.7f}), 1699);
    EXPECT_EQ(dryerZOrder({0, 0}, {0, 1799}), 1);
    EXPECT_EQ(dryerZOrder({0, 0}, {0, 1799.5f}), std::nullopt);  // below 1: order kept
    EXPECT_EQ(dryerZOrder({0, 0}, {0, 5000}), std::nullopt);
}

TEST(HairGeometry, CutRatiosTruncateTheDistanceFirst) {
    EXPECT_FLOAT_EQ(cutRatio({0, 0}, {0, 100}, 400), 0.25f);
    EXPECT_FLOAT_EQ(cutRatio({0, 0}, {0, 99.7f}, 400), 99.0f / 400);
    EXPECT_FLOAT_EQ(cutRatio({10, 10}, {40, 50}, 400), 50.0f / 400);
}

TEST(HairGeometry, BottlePlacesAndTheTenthBottleOnePixelLeft) {
    const float expected[kBottleCount] = {173, 278, 383, 488, 593, 173, 278, 383, 488, 592};
    for (int k = 1; k <= kBottleCount; ++k) EXPECT_FLOAT_EQ(bottleX(k, 1.0f), expected[k - 1]) << k;
    // the added pixels are not scaled
    EXPECT_FLOAT_EQ(bottleX(2, 2.0f), 30 + 263);
    EXPECT_FLOAT_EQ(bottleX(1, 2.0f), 346);
}

TEST(HairGeometry, ShadowsSitHalfAPictureBelow) {
    EXPECT_EQ(shadowPosition({193, 176}, 138), Vec2(193, 107));
}

TEST(HairTools, TheTwelveSlotsAndThePages) {
    std::set<int> pages[kPageCount + 1];
    for (int i = 0; i < kToolSlotCount; ++i) pages[kToolSlots[i].page].insert(i + 1);
    EXPECT_EQ(pages[1], (std::set<int>{1, 2, 3}));
    EXPECT_EQ(pages[2], (std::set<int>{4, 5, 6}));
    EXPECT_EQ(pages[3], (std::set<int>{7, 8, 12}));
    EXPECT_EQ(pages[4], (std::set<int>{9, 10, 11}));
    // entering a page picks the dryer, the scissors, the curling iron, bottles 1 and 6
    EXPECT_EQ(kToolSlots[firstOfPage(1).slot - 1].tool, Tool::Shampoo);
    EXPECT_EQ(kToolSlots[firstOfPage(2).slot - 1].tool, Tool::Dryer);
    EXPECT_EQ(kToolSlots[firstOfPage(3).slot - 1].tool, Tool::Scissors);
    EXPECT_EQ(kToolSlots[firstOfPage(4).slot - 1].tool, Tool::CurlingIron);
    EXPECT_EQ(firstOfPage(5).bottle, 1);
    EXPECT_EQ(firstOfPage(6).bottle, 6);
    // the creation order is every slot once
    EXPECT_EQ(std::set<int>(std::begin(kToolCreationOrder), std::end(kToolCreationOrder)).size(),
              12u);
}

TEST(HairTools, PointModes) {
    // the irons, the spray and the scissors act under the finger; the others below it
    for (int i = 0; i < kToolSlotCount; ++i) {
        const Tool t = kToolSlots[i].tool;
        const bool world = t == Tool::Scissors || t == Tool::Straightener ||
                           t == Tool::CurlingIron || t == Tool::SoftCurlIron;
        EXPECT_EQ(kToolSlots[i].mode == PointMode::World, world) << kToolSlots[i].picture;
    }
    EXPECT_EQ(kColorSpray.mode, PointMode::World);
    EXPECT_EQ(toolRow(Tool::ColorSpray), &kColorSpray);
    EXPECT_EQ(toolRow(Tool::None), nullptr);
}

}  // namespace
