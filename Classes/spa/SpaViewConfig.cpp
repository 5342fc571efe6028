#include "spa/SpaViewConfig.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "shared/ScreenScale.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "SpaConfig.plist";

std::shared_ptr<engine::PlistDict> layout;

std::shared_ptr<engine::PlistDict> entry(const char* key) {
    return layout ? layout->dictForKey(key) : nullptr;
}

float number(const std::shared_ptr<engine::PlistDict>& dict, const std::string& key) {
    // The dictionary's own conversion: text beyond a float reads 0, never infinity.
    return dict ? engine::plistToFloat(dict->valueForKey(key)) : 0.0f;
}

// The number of items of a group: the entries of its "PosX" dictionary. "PosY" is not counted.
int countGroup(const char* group) {
    const std::shared_ptr<engine::PlistDict> items = entry(group);
    if (!items)
        return 0;
    const std::shared_ptr<engine::PlistDict> xs = items->dictForKey("PosX");
    return xs ? static_cast<int>(xs->count()) : 0;
}

engine::Vec2 groupPoint(const char* group, int index) {
    const std::shared_ptr<engine::PlistDict> items = entry(group);
    if (!items)
        return {0, 0};
    char key[16];
    std::snprintf(key, sizeof key, "%d", index);
    return {number(items->dictForKey("PosX"), key) * POSX(),
            number(items->dictForKey("PosY"), key) * POSY()};
}

}  // namespace

void SpaViewConfig::Initialize() {
    layout = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
}

engine::Vec2 SpaViewConfig::PositionOfObject(const char* name) {
    const std::shared_ptr<engine::PlistDict> part = entry(name);
    return {number(part, "PosX") * POSX(), number(part, "PosY") * POSY()};
}

int SpaViewConfig::totalPimple() {
    return countGroup("Pimple");
}

int SpaViewConfig::totalEyebrowhair() {
    return countGroup("EyebrowHair");
}

engine::Vec2 SpaViewConfig::PositionOfPimple(int index) {
    return groupPoint("Pimple", index);
}

engine::Vec2 SpaViewConfig::PositionOfEyebrow(int index) {
    return groupPoint("EyebrowHair", index);
}
