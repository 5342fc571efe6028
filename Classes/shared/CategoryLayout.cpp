#include "shared/CategoryLayout.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace {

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

}  // namespace

void CategoryLayout::load() {
    // The new tree is complete before it replaces the old one.
    std::shared_ptr<engine::PlistDict> root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(keys_.file));
    std::shared_ptr<engine::PlistDict> mainPanel, characterSetup, subPanel, labels;
    if (root) {
        mainPanel = root->dictForKey(keys_.mainPanel);
        characterSetup = root->dictForKey("CharacterSetup");
        subPanel = root->dictForKey(keys_.subPanel);
        if (subPanel)
            labels = subPanel->dictForKey("Labels");
    }
    root_ = std::move(root);
    mainPanel_ = std::move(mainPanel);
    characterSetup_ = std::move(characterSetup);
    subPanel_ = std::move(subPanel);
    labels_ = std::move(labels);
    if (!root_) {
        engine::assertReport("dict != nullptr", "dictionary must be not nill", keys_.reportFile,
                             "Initialize", keys_.reportLine);
    }
}

int CategoryLayout::mainInt(const char* key) const {
    if (!mainPanel_)
        return 0;
    return engine::plistToInt(mainPanel_->valueForKey(key));
}

engine::Vec2 CategoryLayout::mainPosition(const char* name) const {
    return positionEntry(mainPanel_, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 CategoryLayout::subPosition(const char* name) const {
    return positionEntry(subPanel_, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 CategoryLayout::characterPosition(const char* name) const {
    return positionEntry(characterSetup_, name, engine::Vec2(kMissing, kMissing));
}

std::shared_ptr<engine::PlistDict> CategoryLayout::labelEntry(int index) const {
    if (!labels_)
        return nullptr;
    char key[32];
    std::snprintf(key, sizeof key, "Label%d", index);
    return labels_->dictForKey(key);
}

int CategoryLayout::labelInt(int index, const char* key) const {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry ? engine::plistToInt(entry->valueForKey(key)) : 0;
}

bool CategoryLayout::labelBool(int index, const char* key) const {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry && engine::plistToBool(entry->valueForKey(key));
}

engine::Vec2 CategoryLayout::labelPosition(int index, const char* name) const {
    return positionEntry(labelEntry(index), name, engine::Vec2(kMissing, kMissingFarY));
}
