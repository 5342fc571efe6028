// The make-up table's pure rules: where the eyes look, which way they glance, and the
// drawing order of the overlays.
#include <gtest/gtest.h>

#include "makeup/MakeUpTables.h"

namespace {

const engine::Size kWindow(768, 1024);

TEST(MakeupTables, TheEyesRestWhenTheFingerIsOnTheCentreOfTheFace) {
    // The centre is the window's, raised by 50 points.
    EXPECT_EQ(makeup::eyeFollowOffset({384, 562}, kWindow, 1.0f), engine::Vec2(0, 0));
    const engine::Vec2 right = makeup::eyeFollowOffset({484, 562}, kWindow, 1.0f);
    EXPECT_FLOAT_EQ(right.x, 0.8f);
    EXPECT_FLOAT_EQ(right.y, 0.0f);
    // Not clamped: a finger far away looks far.
    const engine::Vec2 far = makeup::eyeFollowOffset({0, 0}, kWindow, 1.0f);
    EXPECT_FLOAT_EQ(far.x, -384 * 0.008f);
    EXPECT_FLOAT_EQ(far.y, -562 * 0.008f);
    // The lift follows the vertical factor.
    EXPECT_FLOAT_EQ(makeup::eyeFollowOffset({384, 612}, kWindow, 2.0f).y, 0.0f);
}

TEST(MakeupTables, TheGlanceGoesLeftOnAnEvenDrawAndRightOnAnOddOne) {
    EXPECT_FLOAT_EQ(makeup::glanceShift(4, 1.0f), -5.0f);
    EXPECT_FLOAT_EQ(makeup::glanceShift(7, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(makeup::glanceShift(0xffffffffu, 2.0f), 10.0f);
}

TEST(MakeupTables, OverlaysAreDrawnInTheirCategoriesOrderAndLaterOnesAtTwo) {
    const int expected[] = {600, 100, 400, 500, 300, 100, 700, 2, 2};
    for (int c = 0; c < 9; c++) EXPECT_EQ(makeup::overlayZ(c), expected[c]) << c;
    EXPECT_EQ(makeup::overlayZ(-1), 2);
}

}  // namespace
