/*
 * Converts the stored view points through the director on each call; no converted point is kept.
 */
#include "engine/scene/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

Vec2 Touch::getLocation() const {
    return Director::getInstance().convertToGL(locationInView);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance().convertToGL(previousLocationInView);
}

}  // namespace engine
