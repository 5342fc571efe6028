/*
 * Answers the spa's layout queries by passing them to one file-local PointLayout, so lookups read
 * whatever the last Initialize loaded, and the group names spelled here must match the plist's
 * keys.
 */
#include "spa/SpaViewConfig.h"

#include "shared/PointLayout.h"

namespace {

PointLayout layout(SpaViewConfig::kFile);

}  // namespace

void SpaViewConfig::Initialize() {
    layout.load();
}

engine::Vec2 SpaViewConfig::PositionOfObject(const char* name) {
    return layout.part(name);
}

int SpaViewConfig::totalPimple() {
    return layout.groupSize("Pimple");
}

int SpaViewConfig::totalEyebrowhair() {
    return layout.groupSize("EyebrowHair");
}

engine::Vec2 SpaViewConfig::PositionOfPimple(int index) {
    return layout.groupPoint("Pimple", index);
}

engine::Vec2 SpaViewConfig::PositionOfEyebrow(int index) {
    return layout.groupPoint("EyebrowHair", index);
}
