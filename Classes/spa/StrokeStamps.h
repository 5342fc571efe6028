// Where the brush is stamped along one finger move: one stamp a point, from the finger's
// current place back towards the previous one. Pure, so a stroke can be checked without a
// texture.
#pragma once

#include "engine/base/Geometry.h"

namespace spa {

struct StrokeStamps {
    StrokeStamps(engine::Vec2 current, engine::Vec2 previous);

    // A move of 1 point or less stamps nothing; otherwise the length truncated to whole points.
    int count() const { return count_; }
    // Stamp i (0 first, at the current point), before the tool's offset.
    engine::Vec2 at(int i) const;

    engine::Vec2 current, previous;
    float length = 0.0f;

private:
    int count_ = 0;
};

}  // namespace spa
