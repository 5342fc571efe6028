#include "hair/HairSalonViewConfig.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "shared/ScreenScale.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "HairSalonConfig.plist";

std::shared_ptr<engine::PlistDict> layout;

// A root entry, or null with one log line naming what is missing (nothing more when the
// whole file is: the loader said so already).
std::shared_ptr<engine::PlistDict> rootEntry(const char* key) {
    if (!layout)
        return nullptr;
    std::shared_ptr<engine::PlistDict> entry = layout->dictForKey(key);
    if (!entry)
        engine::log("%s: no \"%s\"", kLayoutFile, key);
    return entry;
}

// The number of strands of a group: the entries of its "PosX" dictionary. "PosY" is not counted.
int countGroup(const char* group) {
    const std::shared_ptr<engine::PlistDict> strands = rootEntry(group);
    if (!strands)
        return 0;
    const std::shared_ptr<engine::PlistDict> xs = strands->dictForKey("PosX");
    if (!xs) {
        engine::log("%s: \"%s\" has no \"PosX\"", kLayoutFile, group);
        return 0;
    }
    return static_cast<int>(xs->count());
}

float readCoordinate(const engine::PlistDict* axis, const char* key) {
    // The dictionary's own conversion: text beyond a float reads 0, never infinity.
    return axis ? engine::plistToFloat(axis->valueForKey(key)) : 0.0f;
}

engine::Vec2 strandRoot(const char* group, int index) {
    if (!layout)
        return {};
    const std::shared_ptr<engine::PlistDict> strands = layout->dictForKey(group);
    if (!strands)
        return {};
    char key[16];
    std::snprintf(key, sizeof key, "%d", index);
    const std::shared_ptr<engine::PlistDict> xs = strands->dictForKey("PosX");
    const std::shared_ptr<engine::PlistDict> ys = strands->dictForKey("PosY");
    return {readCoordinate(xs.get(), key) * POSX(), readCoordinate(ys.get(), key) * POSY()};
}

}  // namespace

void HairSalonViewConfig::Initialize() {
    layout = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
}

engine::Vec2 HairSalonViewConfig::PositionOfObject(const char* name) {
    const std::shared_ptr<engine::PlistDict> part = rootEntry(name);
    if (!part)
        return {};
    return {readCoordinate(part.get(), "PosX") * POSX(),
            readCoordinate(part.get(), "PosY") * POSY()};
}

int HairSalonViewConfig::totalFrontHair() {
    return countGroup("FrontHair");
}

int HairSalonViewConfig::totalBackHair() {
    return countGroup("BackHair");
}

engine::Vec2 HairSalonViewConfig::PositionOfFrontHair(int index) {
    return strandRoot("FrontHair", index);
}

engine::Vec2 HairSalonViewConfig::PositionOfBackHair(int index) {
    return strandRoot("BackHair", index);
}
