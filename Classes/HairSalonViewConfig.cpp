#include "HairSalonViewConfig.h"

#include <memory>

#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "HairSalonConfig.plist";

std::shared_ptr<engine::PlistDict> layout;

// The number of strands of a group: the entries of its "PosX" dictionary. "PosY" is not counted.
int countGroup(const char* group) {
    if (!layout)
        return 0;
    const std::shared_ptr<engine::PlistDict> strands = layout->dictForKey(group);
    if (!strands)
        return 0;
    const std::shared_ptr<engine::PlistDict> xs = strands->dictForKey("PosX");
    return xs ? static_cast<int>(xs->count()) : 0;
}

}  // namespace

void HairSalonViewConfig::Initialize() {
    layout = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
}

int HairSalonViewConfig::totalFrontHair() {
    return countGroup("FrontHair");
}

int HairSalonViewConfig::totalBackHair() {
    return countGroup("BackHair");
}
