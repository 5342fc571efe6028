// The arithmetic of the paged panels: fit counts, page sizes and counts, and the slots of the
// item column and the category row.
#include <gtest/gtest.h>

#include "shared/PanelPaging.h"

namespace {

TEST(PanelPaging, FitCountFloorsAndSurvivesAButtonOfNoSize) {
    EXPECT_EQ(paging::fitCount(600, 100, 12), 6);
    EXPECT_EQ(paging::fitCount(650, 100, 12), 6);
    EXPECT_EQ(paging::fitCount(99, 100, 12), 0);
    // A missing picture (size 0) never divides by zero: everything "fits".
    EXPECT_EQ(paging::fitCount(600, 0, 12), 12);
    EXPECT_EQ(paging::fitCount(0, 0, 0), 0);
}

TEST(PanelPaging, PageSizeHoldsAtLeastOneButtonWhenThereIsAnything) {
    struct Case {
        int wanted, fits, count, expected;
    } cases[] = {
        {5, 6, 12, 5},  // the file asks for 5
        {5, 6, 4, 4},   // fewer items than a page
        {7, 3, 7, 3},   // the panel holds 3
        {0, 6, 12, 1},  // "AtATimeVisible" missing or 0
        {5, 0, 12, 1},  // a button larger than its panel
        {5, 6, 0, 0},   // nothing to show
        {-3, 6, 2, 1},  // a negative count in the file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paging::pageSize(c.wanted, c.fits, c.count), c.expected)
            << c.wanted << " " << c.fits << " " << c.count;
    }
}

TEST(PanelPaging, PagesAndTheLastPage) {
    EXPECT_EQ(paging::pageCount(12, 5), 3);
    EXPECT_EQ(paging::pageCount(10, 5), 2);
    EXPECT_EQ(paging::pageCount(4, 4), 1);
    EXPECT_EQ(paging::pageCount(0, 5), 0);
    EXPECT_EQ(paging::pageCount(5, 0), 0);
    EXPECT_FALSE(paging::isLastPage(0, 12, 5));
    EXPECT_FALSE(paging::isLastPage(1, 12, 5));
    EXPECT_TRUE(paging::isLastPage(2, 12, 5));
    EXPECT_TRUE(paging::isLastPage(0, 4, 5));
    EXPECT_EQ(paging::firstOnPage(2, 5), 10);
    EXPECT_EQ(paging::slotOf(11, 5), 1);
}

TEST(PanelPaging, ColumnSharesTheFreeHeightAgainstTheItemHeight) {
    // 12 items, 5 a page, a 600-point panel, 100-point items.
    const paging::Column column = paging::columnLayout(600, 100, 5);
    EXPECT_NEAR(column.padding, 100.0 / 6, 1e-4);
    EXPECT_NEAR(600 - column.firstY, 66.667, 1e-3);  // the first item below the top
    EXPECT_NEAR(column.step, 116.667, 1e-3);
}

TEST(PanelPaging, RowClampsTheGapToAButtonAndMeasuresFromTheLeftEdge) {
    // 7 categories on one page, a 768-point panel, 100-point buttons.
    const paging::Row row = paging::rowLayout(768, 100, 7);
    EXPECT_FLOAT_EQ(row.gap, 100);  // 96 before the clamp
    EXPECT_FLOAT_EQ(row.padding, 8.5f);
    EXPECT_FLOAT_EQ(row.firstX, 58.5f);
    const float expected[] = {58.5f, 167, 275.5f, 384, 492.5f, 601, 709.5f};
    for (int i = 0; i < 7; i++) EXPECT_FLOAT_EQ(row.firstX + i * row.step, expected[i]);
    // Without the clamp the gap is the panel shared in n + 1 parts.
    EXPECT_FLOAT_EQ(paging::rowLayout(768, 100, 5).gap, 128);
}

}  // namespace
