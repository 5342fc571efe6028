/*
 * Spaces stamps evenly along a finger move by linear interpolation from the current point to the
 * previous one.
 */
#include "spa/StrokeStamps.h"

#include <cmath>

namespace spa {

StrokeStamps::StrokeStamps(engine::Vec2 current_, engine::Vec2 previous_)
    : current(current_), previous(previous_) {
    length = std::hypot(previous.x - current.x, previous.y - current.y);
    count_ = length > 1.0f ? static_cast<int>(length) : 0;
}

engine::Vec2 StrokeStamps::at(int i) const {
    // Needs i below count(), which also rules out a length of 0. A move of 3.6 points gives three
    // stamps, at t = 0, 0.28 and 0.56.
    const float t = static_cast<float>(i) / length;
    return {current.x + (previous.x - current.x) * t, current.y + (previous.y - current.y) * t};
}

}  // namespace spa
