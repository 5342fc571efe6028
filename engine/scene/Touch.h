// A finger on the screen, in view coordinates (frame pixels, origin top left, y down).
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 locationInView;
    Vec2 previousLocationInView;

    Vec2 getLocationInView() const { return locationInView; }
    Vec2 getPreviousLocationInView() const { return previousLocationInView; }
    // In GL (design) coordinates, through Director::convertToGL.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
};

using TouchList = std::vector<Touch*>;

}  // namespace engine
