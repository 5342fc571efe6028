#include "spa/SpaTools.h"

#include "engine/scene/Node.h"
#include "shared/ScreenScale.h"

namespace spa {

void park(engine::Node* node, ParkedPlace place) {
    node->setPosition(place.scaled ? designPoint(place.point.x, place.point.y) : place.point);
}

}  // namespace spa
