// Where a screen's touch handlers find the finger.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

// The first touch of the set, in GL coordinates and then in `layer`'s own space. An empty set
// leaves `touchPoint` at the last finger position, so the handler still tests a real point.
inline void storeTouchPoint(const engine::Node& layer, const engine::TouchList& touches,
                            engine::Vec2& touchPoint) {
    if (!touches.empty()) {
        touchPoint = layer.convertToNodeSpace(touches.front()->getLocation());
    }
}
