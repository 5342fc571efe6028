// The spa's pure pieces: where a stroke's stamps fall, the coverage marks on the markers, and
// the tables that the touches are dispatched from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "spa/HiddenPoints.h"
#include "spa/SpaTools.h"
#include "spa/StrokeStamps.h"

namespace {

struct StrokeCase {
    engine::Vec2 current, previous;
    int stamps;
};

TEST(SpaStroke, OneStampAPointAndNoneForAMoveOfAPointOrLess) {
    const StrokeCase cases[] = {
        {{100, 100}, {100, 100}, 0},                                        // no move
        {{100, 100}, {101, 100}, 0},                                        // exactly 1 point
        {{100, 100}, {100.6f, 100.6f}, 0}, {{100, 100}, {101.5f, 100}, 1},  // 1.5 points: once
        {{100, 100}, {140, 100}, 40},      {{0, 0}, {30, 40}, 50},
    };
    for (const StrokeCase& c : cases) {
        const spa::StrokeStamps stamps(c.current, c.previous);
        EXPECT_EQ(stamps.count(), c.stamps) << c.previous.x << "," << c.previous.y;
    }
}

TEST(SpaStroke, StampsRunFromTheCurrentPointBackOnePointApart) {
    const spa::StrokeStamps onceAndAHalf({100, 100}, {101.5f, 100});
    EXPECT_EQ(onceAndAHalf.at(0), engine::Vec2(100, 100));  // the first touch-down is never stamped

    const spa::StrokeStamps stamps({0, 0}, {30, 40});
    for (int i = 0; i < stamps.count(); ++i) {
        const engine::Vec2 p = stamps.at(i);
        EXPECT_NEAR(p.x, 0.6f * i, 1e-4f);
        EXPECT_NEAR(p.y, 0.8f * i, 1e-4f);
    }
    EXPECT_LT(stamps.at(stamps.count() - 1).y, 40.0f);  // stops short of the previous point
}

TEST(SpaHiddenPoints, TheTableKeepsItsHandPlacedRowsAndItsExtent) {
    const auto& table = spa::kHiddenPointTable;
    EXPECT_EQ(table[0], engine::Vec2(324.19f, 655.72f));
    EXPECT_EQ(table[6], engine::Vec2(451.92f, 639.73f));
    EXPECT_EQ(table[164], engine::Vec2(478.93f, 421.23f));
    auto byX = [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; };
    auto byY = [](engine::Vec2 a, engine::Vec2 b) { return a.y < b.y; };
    EXPECT_FLOAT_EQ(std::min_element(table.begin(), table.end(), byX)->x, 215.37f);
    EXPECT_FLOAT_EQ(std::max_element(table.begin(), table.end(), byX)->x, 556.74f);
    EXPECT_FLOAT_EQ(std::min_element(table.begin(), table.end(), byY)->y, 247.46f);
    EXPECT_FLOAT_EQ(std::max_element(table.begin(), table.end(), byY)->y, 667.83f);
    // the eyes stay clear: no marker (60 above its point) within 40 units of an eye centre
    for (const engine::Vec2 eye : {engine::Vec2(290, 552), engine::Vec2(471, 552)}) {
        for (const engine::Vec2 p : table)
            EXPECT_GT(std::hypot(p.x - eye.x, p.y + 60 - eye.y), 40.0f) << p.x << "," << p.y;
    }
}

class SpaMarks : public ::testing::Test {
protected:
    void SetUp() override {
        // three markers in a row, 30 apart, 10 x 10
        marks.reset(3);
        for (int i = 0; i < 3; ++i) marks.setBox(i, engine::Rect(30.0f * i, 0, 10, 10));
    }
    spa::HiddenPointMarks marks;
};

TEST_F(SpaMarks, ABrushHidesAndMarksWhatItTouchesEdgesIncluded) {
    marks.intersect(engine::Rect(10, 0, 20, 5), 1);  // touches markers 0 and 1 at their edges
    EXPECT_FALSE(marks.isShown(0));
    EXPECT_FALSE(marks.isShown(1));
    EXPECT_TRUE(marks.isShown(2));
    EXPECT_TRUE(marks.isMarked(0, 1));
    EXPECT_FALSE(marks.isMarked(0, 2));
    EXPECT_EQ(marks.coveredCount(), 2);
    EXPECT_FALSE(marks.allCovered());
    marks.intersect(engine::Rect(60, 0, 1, 1), 1);
    EXPECT_TRUE(marks.allCovered());
}

TEST_F(SpaMarks, UnmarkingAnotherToolNeverChangesWhatIsShown) {
    marks.intersect(engine::Rect(0, 0, 70, 10), 1);
    marks.showFor(2);
    marks.intersect(engine::Rect(0, 0, 70, 10), 2);
    ASSERT_TRUE(marks.allCovered());
    marks.unmark(engine::Rect(0, 0, 5, 5), 1);  // painting again undoes tool 1's mark there
    EXPECT_TRUE(marks.allCovered());            // but tool 2 in hand stays complete
    EXPECT_FALSE(marks.isMarked(0, 1));
    // taken again, tool 1 starts from its own marks: marker 0 is shown once more
    marks.showFor(1);
    EXPECT_TRUE(marks.isShown(0));
    EXPECT_EQ(marks.coveredCount(), 2);
}

TEST_F(SpaMarks, AToolThatMarkedEverythingIsCompleteAgainWhenTaken) {
    marks.intersect(engine::Rect(0, 0, 70, 10), 3);
    marks.showFor(12);  // a tool that never marks shows everything
    EXPECT_EQ(marks.coveredCount(), 0);
    marks.showFor(3);
    EXPECT_TRUE(marks.allCovered());
}

TEST_F(SpaMarks, ToolIdsOutsideTheTableAndMarkersPastItsRoomAreNeverMarked) {
    marks.intersect(engine::Rect(0, 0, 70, 10), spa::kHiddenPointToolSlots);
    EXPECT_FALSE(marks.isMarked(0, spa::kHiddenPointToolSlots));
    marks.unmark(engine::Rect(0, 0, 70, 10), -1);  // nothing happens
    spa::HiddenPointMarks big;
    big.reset(spa::kMaxHiddenPoints + 50);
    EXPECT_EQ(big.count(), spa::kMaxHiddenPoints);
}

// A row out of its place would run another tool's move or release, or a tool's steps in a
// stage whose panel does not show it.
TEST(SpaToolTable, EachToolsRowIsFoundByItsIdAndTakenFromItsOwnStagesPanel) {
    for (int id = 1; id <= spa::kToolCount; ++id) {
        const spa::ToolRow* row = spa::toolRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->id, id);
        EXPECT_EQ(spa::kPanelTools[static_cast<int>(row->object)].tool, row->object) << id;
        EXPECT_EQ(spa::kPanelTools[static_cast<int>(row->object)].stage, row->stage) << id;
        EXPECT_NE(row->move, nullptr) << id;
        EXPECT_NE(row->release, nullptr) << id;
    }
    for (const int none : {int{spa::kNoTool}, -1, spa::kToolCount + 1, spa::kToolIdSlots})
        EXPECT_EQ(spa::toolRow(none), nullptr) << none;

    // every object a touch takes a tool from is that tool's own, on the stage it is tested in
    for (int stage = 1; stage <= spa::kStageCount; ++stage) {
        const spa::StageTargets& targets = spa::kStageTargets[stage - 1];
        for (int i = 0; i < targets.count; ++i) {
            const spa::TouchTarget& target = targets.targets[i];
            if (target.kind != spa::TouchKind::Take)
                continue;
            const spa::ToolRow* row = spa::toolRow(target.id);
            ASSERT_NE(row, nullptr) << stage << ":" << i;
            EXPECT_EQ(row->object, target.object) << target.id;
            EXPECT_EQ(row->stage, stage) << target.id;
        }
    }
}

// The ten shadows in the order the scene keeps them; a tool without one has none to hide.
TEST(SpaToolTable, TheShadowsBelongToTheirToolsInPanelOrder) {
    using spa::PanelTool;
    const PanelTool withShadow[] = {
        PanelTool::bubbleStand,  PanelTool::snowStand,      PanelTool::pimpleRemover,
        PanelTool::smoother,     PanelTool::eyebrowRemover, PanelTool::noseRemover,
        PanelTool::steamer,      PanelTool::spray,          PanelTool::glowBottle,
        PanelTool::shinerBottle,
    };
    for (int i = 0; i < spa::kToolShadowCount; ++i)
        EXPECT_EQ(spa::shadowIndex(withShadow[i]), i) << i;
    for (const PanelTool none : {PanelTool::bubbleBrush, PanelTool::shower1, PanelTool::glowBrush,
                                 PanelTool::shinerBrush, PanelTool::count})
        EXPECT_EQ(spa::shadowIndex(none), -1) << static_cast<int>(none);
}

}  // namespace
