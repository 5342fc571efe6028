/*
 * Reads one activity's layout plist into shared dictionaries and answers lookups of counts, flags
 * and positions from them. load() has to run first: until it succeeds the dictionary pointers are
 * null and lookups return their fallbacks. Integer lookups pass through count() and text(),
 * positions through positionEntry(), and per-category lookups first find their dictionary with
 * labelEntry(). Gaps in the file go to sayOnce(), whose said_ set is shared by the const lookups
 * and emptied by load().
 */
#include "shared/CategoryLayout.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace {

// A key as the log shows it: control characters (the main panel key holds one) as \xHH.
std::string shown(const std::string& key) {
    std::string out;
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative,
    // pass the < 0x20 test and be escaped.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// An empty parent gives the key alone, with no leading slash; "SubLabel" and "Labels" give
// SubLabel/Labels.
std::string joined(const std::string& parent, const std::string& key) {
    return parent.empty() ? shown(key) : parent + "/" + shown(key);
}

}  // namespace

void CategoryLayout::load() {
    // The new tree is complete before it replaces the old one.
    std::shared_ptr<engine::PlistDict> root = engine::loadPlistDictionary(
        engine::FileUtils::getInstance().fullPathForFilename(keys_.file));
    // These stay null when the root fails to load, so the moves below also drop a previous tree's
    // dictionaries.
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
    // Cleared before the checks below, so that a reload reports its gaps afresh.
    said_.clear();
    if (!root_) {
        // The loader has named the file and the reason.
        engine::assertReport("dict != nullptr", "dictionary must be not nill", keys_.reportFile,
                             "Initialize", keys_.reportLine);
        // A missing file gets this one report instead of a further line for each dictionary.
        return;
    }
    if (!mainPanel_)
        sayOnce(keys_.mainPanel, "is missing: there are no categories");
    if (!characterSetup_)
        sayOnce("CharacterSetup", "is missing: the princess's parts lie out of sight");
    if (!subPanel_) {
        sayOnce(keys_.subPanel,
                "is missing: the item panel lies out of sight and no category has items");
    } else if (!labels_) {
        sayOnce(joined(keys_.subPanel, "Labels"), "is missing: no category has items");
    }
}

// The path alone decides whether a line is logged: insert() gives true in second only for a new
// path, so the first message for a path wins and a later one with other words is dropped.
void CategoryLayout::sayOnce(const std::string& path, const std::string& what) const {
    if (said_.insert(path).second)
        engine::log("%s: \"%s\" %s", keys_.file, path.c_str(), what.c_str());
}

const std::string& CategoryLayout::text(const engine::PlistDict& entry, const std::string& path,
                                        const char* key) const {
    if (!entry.hasKey(key))
        sayOnce(joined(path, key), "is missing: it reads as 0");
    return entry.valueForKey(key);
}

// Returns the number as written, even a negative one; kind only decides which values are logged.
// With -2 for Total the log says it counts as none, yet the caller still receives -2, so bounding
// it is left to the caller.
int CategoryLayout::count(const engine::PlistDict& entry, const std::string& path, const char* key,
                          Count kind) const {
    const int value = engine::plistToInt(text(entry, path, key));
    if (kind == Count::Total && value < 0) {
        sayOnce(joined(path, key), "is " + std::to_string(value) + ": it counts as none");
    } else if (kind == Count::PerPage && value < 1 && entry.hasKey(key)) {
        // A missing key also reads as 0, but text() has reported that already, so only a value
        // really in the file gets here.
        sayOnce(joined(path, key),
                "is " + std::to_string(value) + ": a page of the panel shows one at a time");
    }
    return value;
}

engine::Vec2 CategoryLayout::positionEntry(const std::shared_ptr<engine::PlistDict>& parent,
                                           const std::string& parentPath, const char* name,
                                           engine::Vec2 missing) const {
    // A missing parent was said at load (or the whole file was).
    if (!parent || !name)
        return missing;
    const std::string path = joined(parentPath, name);
    std::shared_ptr<engine::PlistDict> entry = parent->dictForKey(name);
    if (!entry) {
        char where[64];
        std::snprintf(where, sizeof where, "(%.0f, %.0f)", static_cast<double>(missing.x),
                      static_cast<double>(missing.y));
        sayOnce(path, std::string("is missing: it lies at ") + where + ", out of sight");
        return missing;
    }
    // The fallback position covers a whole missing entry only: with PositionX 120 and no PositionY
    // the result is (120, 0).
    return engine::Vec2(static_cast<float>(engine::plistToInt(text(*entry, path, "PositionX"))),
                        static_cast<float>(engine::plistToInt(text(*entry, path, "PositionY"))));
}

int CategoryLayout::mainInt(const char* key, Count kind) const {
    if (!mainPanel_)
        return 0;
    return count(*mainPanel_, keys_.mainPanel, key, kind);
}

engine::Vec2 CategoryLayout::mainPosition(const char* name) const {
    return positionEntry(mainPanel_, keys_.mainPanel, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 CategoryLayout::subPosition(const char* name) const {
    return positionEntry(subPanel_, keys_.subPanel, name, engine::Vec2(kMissing, kMissing));
}

engine::Vec2 CategoryLayout::characterPosition(const char* name) const {
    return positionEntry(characterSetup_, "CharacterSetup", name, engine::Vec2(kMissing, kMissing));
}

std::shared_ptr<engine::PlistDict> CategoryLayout::labelEntry(int index) const {
    if (!labels_)
        return nullptr;
    char key[32];
    // The index goes into the name unchanged, so category 0 is "Label0".
    std::snprintf(key, sizeof key, "Label%d", index);
    std::shared_ptr<engine::PlistDict> entry = labels_->dictForKey(key);
    if (!entry) {
        sayOnce(joined(joined(keys_.subPanel, "Labels"), key),
                "is missing: the category has no items and its pictures lie out of sight");
    }
    return entry;
}

int CategoryLayout::labelInt(int index, const char* key, Count kind) const {
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    if (!entry)
        return 0;
    char label[32];
    std::snprintf(label, sizeof label, "Label%d", index);
    return count(*entry, joined(joined(keys_.subPanel, "Labels"), label), key, kind);
}

bool CategoryLayout::labelBool(int index, const char* key) const {
    // A missing truth value is the usual "no none item": nothing to say.
    std::shared_ptr<engine::PlistDict> entry = labelEntry(index);
    return entry && engine::plistToBool(entry->valueForKey(key));
}

// A missing category hands positionEntry() a null parent, which returns the far position without a
// second line, because labelEntry() or load() has already reported it.
engine::Vec2 CategoryLayout::labelPosition(int index, const char* name) const {
    char label[32];
    std::snprintf(label, sizeof label, "Label%d", index);
    return positionEntry(labelEntry(index), joined(joined(keys_.subPanel, "Labels"), label), name,
                         engine::Vec2(kMissing, kMissingFarY));
}
