/*
 * Finds a tool's row by bounds-checked id, and parks retired nodes far away.
 */
#include "spa/SpaTools.h"

#include "engine/scene/Node.h"
#include "shared/ScreenScale.h"

namespace spa {

const ToolRow* toolRow(int id) {
    if (id < 1 || id > kToolCount)
        return nullptr;
    // Ids start at 1, so kSpray, 14, reads rows[13].
    return &ToolTable::rows[id - 1];
}

void park(engine::Node* node, ParkedPlace place) {
    node->setPosition(place.scaled ? designPoint(place.point.x, place.point.y) : place.point);
}

}  // namespace spa
