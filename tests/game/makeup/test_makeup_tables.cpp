// The make-up table's pure rules: the drawing order of the overlays.
#include <gtest/gtest.h>

#include "makeup/MakeUpTables.h"

namespace {

TEST(MakeupTables, OverlaysAreDrawnInTheirCategoriesOrderAndLaterOnesAtTwo) {
    const int expected[] = {600, 100, 400, 500, 300, 100, 700, 2, 2};
    for (int c = 0; c < 9; c++) EXPECT_EQ(makeup::overlayZ(c), expected[c]) << c;
    EXPECT_EQ(makeup::overlayZ(-1), 2);
}

}  // namespace
