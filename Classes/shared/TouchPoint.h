// Where a screen's touch handlers find the finger: which touch of a set is the followed one,
// and where it lies in a layer's space.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

// The touch of the finger a screen follows: with no finger followed (`followedId` below 0),
// the first of the set; otherwise the one with that id, or null when the set does not hold it
// (another finger moved). Every screen that follows one finger picks its touch by this rule.
inline const engine::Touch* followedTouch(const engine::TouchList& touches, int followedId) {
    for (const engine::Touch* touch : touches) {
        if (followedId < 0 || touch->id == followedId)
            return touch;
    }
    return nullptr;
}

// The first touch of the set, in GL coordinates and then in `layer`'s own space. An empty set
// leaves `touchPoint` at the last finger position, so the handler still tests a real point.
inline void storeTouchPoint(const engine::Node& layer, const engine::TouchList& touches,
                            engine::Vec2& touchPoint) {
    if (!touches.empty()) {
        touchPoint = layer.convertToNodeSpace(touches.front()->getLocation());
    }
}
