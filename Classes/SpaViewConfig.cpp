#include "SpaViewConfig.h"

#include <memory>

#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "SpaConfig.plist";

std::shared_ptr<engine::PlistDict> layout;

// The number of items of a group: the entries of its "PosX" dictionary. "PosY" is not counted.
int countGroup(const char* group) {
    if (!layout)
        return 0;
    const std::shared_ptr<engine::PlistDict> items = layout->dictForKey(group);
    if (!items)
        return 0;
    const std::shared_ptr<engine::PlistDict> xs = items->dictForKey("PosX");
    return xs ? static_cast<int>(xs->count()) : 0;
}

}  // namespace

void SpaViewConfig::Initialize() {
    layout = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
}

int SpaViewConfig::totalPimple() {
    return countGroup("Pimple");
}

int SpaViewConfig::totalEyebrowhair() {
    return countGroup("EyebrowHair");
}
