#include "makeup/gameConfigMakeup.h"

#include <cstdio>
#include <memory>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "MakeUpConfig.plist";

// The loaded tree and the four dictionaries inside it that the operations read.
struct Layout {
    std::shared_ptr<engine::PlistDict> root;
    std::shared_ptr<engine::PlistDict> mainLabel;
    std::shared_ptr<engine::PlistDict> characterSetup;
    std::shared_ptr<engine::PlistDict> subLabel;
    std::shared_ptr<engine::PlistDict> labels;
};
Layout layout;

// A position entry of `parent`, or `missing` when the parent or the entry is absent.
engine::Vec2 positionEntry(const std::shared_ptr<engine::PlistDict>& parent, const char* name,
                           engine::Vec2 missing) {
    if (!parent || !name)
        return missing;
    std::shared_ptr<engine::PlistDict> entry = parent->dictForKey(name);
    if (!entry)
        return missing;
    return engine::Vec2(static_cast<float>(engine::plistToInt(entry->valueForKey("PositionX"))),
                        static_cast<float>(engine::plistToInt(entry->valueForKey("PositionY"))));
}

std::shared_ptr<engine::PlistDict> labelEntry(int index) {
    if (!layout.labels)
        return nullptr;
    char key[32];
    std::snprintf(key, sizeof key, "Label%d", index);
    return layout.labels->dictForKey(key);
}

int labelInt(int index, const char* key) {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry ? engine::plistToInt(entry->valueForKey(key)) : 0;
}

}  // namespace

void gameConfigMakeup::Initialize() {
    Layout loaded;
    loaded.root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
    if (loaded.root) {
        loaded.mainLabel = loaded.root->dictForKey("MainLabel");
        loaded.characterSetup = loaded.root->dictForKey("CharacterSetup");
        loaded.subLabel = loaded.root->dictForKey("SubLabel");
        if (loaded.subLabel)
            loaded.labels = loaded.subLabel->dictForKey("Labels");
    }
    layout = std::move(loaded);
    if (!layout.root) {
        engine::assertReport("dict != nullptr", "dictionary must be not nill",
                             "gameConfigMakeup.cpp", "Initialize", 49);
    }
}

int gameConfigMakeup::getTotalObjectOfMainPanel() {
    if (!layout.mainLabel)
        return 0;
    return engine::plistToInt(layout.mainLabel->valueForKey("TotalObject"));
}

int gameConfigMakeup::getAtATimeVisibleObjectOfMainPanel() {
    if (!layout.mainLabel)
        return 0;
    return engine::plistToInt(layout.mainLabel->valueForKey("AtATimeVisible"));
}

engine::Vec2 gameConfigMakeup::getMainPanelPosition(const char* name) {
    return positionEntry(layout.mainLabel, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 gameConfigMakeup::getSubPanelPosition(const char* name) {
    return positionEntry(layout.subLabel, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 gameConfigMakeup::getCharacterObjectPosition(const char* name) {
    return positionEntry(layout.characterSetup, name, engine::Vec2(kMissing, kMissing));
}

int gameConfigMakeup::getTotalObjectOfSubPanel(int index) {
    return labelInt(index, "TotalObject");
}

int gameConfigMakeup::getAtATimeVisibleObjectOfSubPanel(int index) {
    return labelInt(index, "AtATimeVisible");
}

bool gameConfigMakeup::isNullAvailabel(int index) {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry && engine::plistToBool(entry->valueForKey("isNullAvailabel"));
}

engine::Vec2 gameConfigMakeup::getBigImagePositionOfSubPanel(int index) {
    return positionEntry(labelEntry(index), "Position", engine::Vec2(kMissing, kMissingFarY));
}
