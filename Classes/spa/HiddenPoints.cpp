/*
 * Keeps score of which points a brush has passed over, separately for each tool. A pass starts
 * with reset, then setBox gives markers their rectangles, and intersect and unmark test the brush
 * against those. Two records run side by side: flags_ remembers marks per marker and tool, while
 * shown_ is the single view that coveredCount reads. A change of tool does not touch shown_ by
 * itself, so showFor has to rebuild it from flags_ before the count speaks for another tool.
 */
#include "spa/HiddenPoints.h"

#include <algorithm>
#include <cstring>

namespace spa {

// The first seven and the last rows are the hand-placed corners of the set: the top of the
// forehead and a point of the right cheek; the rows between follow the face in bands.
const std::array<engine::Vec2, kHiddenPointCount> kHiddenPointTable = {{
    {324.19f, 655.72f}, {346.12f, 662.64f}, {370.11f, 666.75f}, {392.05f, 667.83f},
    {413.99f, 665.66f}, {437.00f, 653.78f}, {451.92f, 639.73f}, {304.00f, 640.00f},
    {322.44f, 640.00f}, {340.89f, 640.00f}, {359.33f, 640.00f}, {377.78f, 640.00f},
    {396.22f, 640.00f}, {414.67f, 640.00f}, {433.11f, 640.00f}, {470.00f, 640.00f},
    {284.00f, 618.00f}, {302.18f, 618.00f}, {320.36f, 618.00f}, {338.55f, 618.00f},
    {356.73f, 618.00f}, {374.91f, 618.00f}, {393.09f, 618.00f}, {411.27f, 618.00f},
    {429.45f, 618.00f}, {447.64f, 618.00f}, {465.82f, 618.00f}, {484.00f, 618.00f},
    {272.00f, 596.00f}, {290.50f, 596.00f}, {309.00f, 596.00f}, {327.50f, 596.00f},
    {346.00f, 596.00f}, {364.50f, 596.00f}, {383.00f, 596.00f}, {401.50f, 596.00f},
    {420.00f, 596.00f}, {438.50f, 596.00f}, {457.00f, 596.00f}, {475.50f, 596.00f},
    {494.00f, 596.00f}, {264.00f, 576.00f}, {283.67f, 576.00f}, {303.33f, 576.00f},
    {323.00f, 576.00f}, {342.67f, 576.00f}, {362.33f, 576.00f}, {382.00f, 576.00f},
    {401.67f, 576.00f}, {421.33f, 576.00f}, {441.00f, 576.00f}, {460.67f, 576.00f},
    {480.33f, 576.00f}, {500.00f, 576.00f}, {264.00f, 560.00f}, {283.67f, 560.00f},
    {303.33f, 560.00f}, {323.00f, 560.00f}, {342.67f, 560.00f}, {362.33f, 560.00f},
    {382.00f, 560.00f}, {401.67f, 560.00f}, {421.33f, 560.00f}, {441.00f, 560.00f},
    {460.67f, 560.00f}, {480.33f, 560.00f}, {500.00f, 560.00f}, {362.00f, 454.00f},
    {388.00f, 454.00f}, {414.00f, 454.00f}, {362.00f, 476.00f}, {388.00f, 476.00f},
    {414.00f, 476.00f}, {362.00f, 498.00f}, {388.00f, 498.00f}, {414.00f, 498.00f},
    {362.00f, 520.00f}, {388.00f, 520.00f}, {414.00f, 520.00f}, {362.00f, 542.00f},
    {388.00f, 542.00f}, {414.00f, 542.00f}, {215.37f, 312.00f}, {237.90f, 312.00f},
    {260.42f, 312.00f}, {282.95f, 312.00f}, {305.47f, 312.00f}, {328.00f, 312.00f},
    {426.00f, 312.00f}, {447.79f, 312.00f}, {469.58f, 312.00f}, {491.37f, 312.00f},
    {513.16f, 312.00f}, {534.95f, 312.00f}, {556.74f, 312.00f}, {215.37f, 340.00f},
    {237.90f, 340.00f}, {260.42f, 340.00f}, {282.95f, 340.00f}, {305.47f, 340.00f},
    {328.00f, 340.00f}, {426.00f, 340.00f}, {447.79f, 340.00f}, {469.58f, 340.00f},
    {491.37f, 340.00f}, {513.16f, 340.00f}, {534.95f, 340.00f}, {556.74f, 340.00f},
    {215.37f, 368.00f}, {237.90f, 368.00f}, {260.42f, 368.00f}, {282.95f, 368.00f},
    {305.47f, 368.00f}, {328.00f, 368.00f}, {426.00f, 368.00f}, {447.79f, 368.00f},
    {469.58f, 368.00f}, {491.37f, 368.00f}, {513.16f, 368.00f}, {534.95f, 368.00f},
    {556.74f, 368.00f}, {215.37f, 396.00f}, {237.90f, 396.00f}, {260.42f, 396.00f},
    {282.95f, 396.00f}, {305.47f, 396.00f}, {328.00f, 396.00f}, {426.00f, 396.00f},
    {447.79f, 396.00f}, {469.58f, 396.00f}, {491.37f, 396.00f}, {513.16f, 396.00f},
    {534.95f, 396.00f}, {556.74f, 396.00f}, {215.37f, 424.00f}, {237.90f, 424.00f},
    {260.42f, 424.00f}, {282.95f, 424.00f}, {305.47f, 424.00f}, {328.00f, 424.00f},
    {426.00f, 424.00f}, {447.79f, 424.00f}, {513.16f, 424.00f}, {534.95f, 424.00f},
    {556.74f, 424.00f}, {332.00f, 247.46f}, {353.20f, 247.46f}, {374.40f, 247.46f},
    {395.60f, 247.46f}, {416.80f, 247.46f}, {438.00f, 247.46f}, {314.00f, 268.00f},
    {334.29f, 268.00f}, {354.57f, 268.00f}, {374.86f, 268.00f}, {395.14f, 268.00f},
    {415.43f, 268.00f}, {435.71f, 268.00f}, {456.00f, 268.00f}, {336.00f, 290.00f},
    {356.50f, 290.00f}, {377.00f, 290.00f}, {397.50f, 290.00f}, {418.00f, 290.00f},
    {478.93f, 421.23f},
}};

// The count is clamped before it serves as a loop bound, so 250 becomes 200 and -3 becomes 0, and
// the loops below stay inside the arrays. The arrays are wiped over their full length, not just
// the first count_ entries, so nothing from a longer earlier set survives. Boxes must be given
// again afterwards.
void HiddenPointMarks::reset(int count) {
    count_ = std::clamp(count, 0, kMaxHiddenPoints);
    std::memset(flags_, 0, sizeof flags_);
    shown_.fill(true);
    boxes_.fill(engine::Rect());
}

// Needs reset first: until then count_ is 0 and every box is dropped.
void HiddenPointMarks::setBox(int marker, const engine::Rect& box) {
    if (marker >= 0 && marker < count_)
        boxes_[marker] = box;
}

void HiddenPointMarks::intersect(const engine::Rect& brush, int tool) {
    for (int i = 0; i < count_; ++i) {
        if (!boxes_[i].intersectsRect(brush))
            continue;
        // Hiding does not depend on the tool id: with tool 20 the marker counts as covered, yet no
        // mark is stored, so the next showFor brings it back.
        shown_[i] = false;
        if (validTool(tool))
            flags_[i][tool] = 1;
    }
}

// Because shown_ stays as it is, the lost marks reach coveredCount only after showFor(otherTool).
// An id outside the table returns early, since it would index past the marker's row.
void HiddenPointMarks::unmark(const engine::Rect& brush, int otherTool) {
    if (!validTool(otherTool))
        return;
    for (int i = 0; i < count_; ++i) {
        if (boxes_[i].intersectsRect(brush))
            flags_[i][otherTool] = 0;
    }
}

// An id outside 0 to 19 has no marks, so it shows the whole set and coveredCount drops to 0.
void HiddenPointMarks::showFor(int tool) {
    for (int i = 0; i < count_; ++i) shown_[i] = !isMarked(i, tool);
}

// The range tests stand before the array read and && stops at the first that fails, so
// out-of-range ids read as unmarked.
bool HiddenPointMarks::isMarked(int marker, int tool) const {
    return validTool(tool) && marker >= 0 && marker < count_ && flags_[marker][tool] == 1;
}

// Looks at the first count_ entries only: with 165 markers and 3 still shown it gives 162. An
// empty set gives 0, which equals count_, so allCovered is then true.
int HiddenPointMarks::coveredCount() const {
    return static_cast<int>(std::count(shown_.begin(), shown_.begin() + count_, false));
}

}  // namespace spa
