/*
 * Passes each layout question on to one PointLayout shared by the whole process, which Initialize
 * loads, so Initialize has to run before the getters. Front and back strands differ only in the
 * group name asked for.
 */
#include "hair/HairSalonViewConfig.h"

#include "shared/PointLayout.h"

namespace {

PointLayout layout(HairSalonViewConfig::kFile);

}  // namespace

void HairSalonViewConfig::Initialize() {
    layout.load();
}

engine::Vec2 HairSalonViewConfig::PositionOfObject(const char* name) {
    return layout.part(name);
}

int HairSalonViewConfig::totalFrontHair() {
    return layout.groupSize("FrontHair");
}

int HairSalonViewConfig::totalBackHair() {
    return layout.groupSize("BackHair");
}

engine::Vec2 HairSalonViewConfig::PositionOfFrontHair(int index) {
    return layout.groupPoint("FrontHair", index);
}

engine::Vec2 HairSalonViewConfig::PositionOfBackHair(int index) {
    return layout.groupPoint("BackHair", index);
}
