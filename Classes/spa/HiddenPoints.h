// The spa's coverage markers: a fixed set of points over the face, and per tool the marks a
// brush has left on them. A mask is finished when every marker is covered for the tool in hand.
// Pure: the scene gives the boxes and mirrors `isShown` into its invisible marker sprites.
#pragma once

#include <array>

#include "engine/base/Geometry.h"

namespace spa {

constexpr int kHiddenPointCount = 165;
// Room of the mark table: markers and tool ids beyond it are never marked.
constexpr int kMaxHiddenPoints = 200;
constexpr int kHiddenPointToolSlots = 20;

// Design units, over the princess's face and clear of her eyes: the forehead band, the nose,
// both cheeks, the mouth and chin.
extern const std::array<engine::Vec2, kHiddenPointCount> kHiddenPointTable;

class HiddenPointMarks {
public:
    // Starts over with `count` markers (at most kMaxHiddenPoints), all shown and unmarked.
    void reset(int count);
    void setBox(int marker, const engine::Rect& box);
    int count() const { return count_; }

    // Markers under the brush: hidden and marked for `tool`.
    void intersect(const engine::Rect& brush, int tool);
    // Markers under the brush lose their marks for `otherTool`; what is shown does not change.
    void unmark(const engine::Rect& brush, int otherTool);
    // Shows exactly the markers that `tool` has not marked.
    void showFor(int tool);

    bool isShown(int marker) const { return shown_[marker]; }
    bool isMarked(int marker, int tool) const;
    int coveredCount() const;
    bool allCovered() const { return coveredCount() == count_; }

private:
    static bool validTool(int tool) { return tool >= 0 && tool < kHiddenPointToolSlots; }

    int count_ = 0;
    std::array<engine::Rect, kMaxHiddenPoints> boxes_{};
    std::array<bool, kMaxHiddenPoints> shown_{};
    unsigned char flags_[kMaxHiddenPoints][kHiddenPointToolSlots] = {};
};

}  // namespace spa
