/*
 * Keeps the dress-up layout as one file-wide plist tree and answers lookups from it. Initialize
 * fills the tree and must run before the getters can return real values. Positions go through
 * positionEntry, while per-category values first find their "Label" dictionary through labelEntry.
 * A getter reports an absent dictionary with a fallback, 0, false or a "missing" position, so
 * callers need no null checks.
 */
#include "gameConfigDressup2.h"

#include <cstdio>
#include <memory>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kLayoutFile = "DressUpConfig.plist";

// The loaded tree and the dictionaries inside it that the operations read.
struct Layout {
    // Null when the file could not be loaded; the four dictionaries below are then null too.
    std::shared_ptr<engine::PlistDict> root;
    std::shared_ptr<engine::PlistDict> mainPanel;
    std::shared_ptr<engine::PlistDict> characterSetup;
    std::shared_ptr<engine::PlistDict> subPanel;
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
    // Both coordinates pass through int, so a position read here has no fractional part.
    return engine::Vec2(static_cast<float>(engine::plistToInt(entry->valueForKey("PositionX"))),
                        static_cast<float>(engine::plistToInt(entry->valueForKey("PositionY"))));
}

// Builds the key from the index, so 3 looks up "Label3"; null when no labels are loaded.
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

void gameConfigDressup2::Initialize() {
    // The new tree is built in a local and moved over the old one in one step, so entries of two
    // loads never mix. A failed load also replaces the old tree, leaving the getters with their
    // fallbacks.
    Layout loaded;
    loaded.root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(kLayoutFile));
    if (loaded.root) {
        loaded.mainPanel = loaded.root->dictForKey("MainPanel");
        loaded.characterSetup = loaded.root->dictForKey("CharacterSetup");
        loaded.subPanel = loaded.root->dictForKey("SubPanel");
        if (loaded.subPanel)
            loaded.labels = loaded.subPanel->dictForKey("Labels");
    }
    layout = std::move(loaded);
    if (!layout.root) {
        engine::assertReport("dict != nullptr", "dictionary must be not nill",
                             "gameConfigDressup2.cpp", "Initialize", 48);
    }
}

int gameConfigDressup2::getTotalObjectOfMainPanel() {
    if (!layout.mainPanel)
        return 0;
    return engine::plistToInt(layout.mainPanel->valueForKey("TotalObject"));
}

engine::Vec2 gameConfigDressup2::getSubPanelPosition(const char* name) {
    return positionEntry(layout.subPanel, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 gameConfigDressup2::getCharacterObjectPosition(const char* name) {
    return positionEntry(layout.characterSetup, name, engine::Vec2(kMissing, kMissing));
}

int gameConfigDressup2::getTotalObjectOfSubPanel(int index) {
    return labelInt(index, "TotalObject");
}

int gameConfigDressup2::getAtATimeVisibleObjectOfSubPanel(int index) {
    return labelInt(index, "AtATimeVisible");
}

bool gameConfigDressup2::isNullAvailabel(int index) {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry && engine::plistToBool(entry->valueForKey("isNullAvailabel"));
}

// An absent label and an absent entry look the same to the caller. The fallback's y is
// kMissingFarY here, unlike getSubPanelPosition, which uses kMissing for both coordinates.
engine::Vec2 gameConfigDressup2::getBigImagePositionOfSubPanel(int index) {
    return positionEntry(labelEntry(index), "Position", engine::Vec2(kMissing, kMissingFarY));
}

engine::Vec2 gameConfigDressup2::getButtonPositionOfSubPanel(int index) {
    return positionEntry(labelEntry(index), "ButtonPosition", engine::Vec2(kMissing, kMissingFarY));
}
