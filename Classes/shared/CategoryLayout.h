// The layout file of an activity whose items come in categories (the make-up table, the
// wardrobe): a root with a main panel dictionary, a sub panel dictionary holding one "Label<c>"
// entry a category under "Labels", and "CharacterSetup". Each activity's reader keeps one of
// these for the whole process and names its own file and panel keys.
//
// Numbers are read as text like the C library's decimal conversion (384.9 gives 384, a missing
// key 0); positions are (PositionX, PositionY) as written, unscaled.
//
// What the file lacks reads as the design's fallback (0, false, a position out of sight), and
// is said once a load in a log line naming the file, the key's path from the root and the
// fallback: a dictionary missing at load, an entry or a key when it is first asked for, a
// count below what it can mean when it is read.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/base/Geometry.h"
#include "engine/data/Plist.h"

class CategoryLayout {
public:
    // Where a position that is not in the file lies: far outside the window. An overlay or
    // button position that is missing lies further up still.
    static constexpr float kMissing = 10000.0f;
    static constexpr float kMissingFarY = 10000000.0f;

    struct Keys {
        const char* file;       // the layout file, e.g. "MakeUpConfig.plist"
        const char* mainPanel;  // the main panel's dictionary, e.g. "MainLabel"
        const char* subPanel;   // the sub panel's dictionary, e.g. "SubLabel"
        // Where a missing file is reported from: the source file and line the design's
        // assertion report names.
        const char* reportFile;
        int reportLine;
    };

    // What an integer entry counts: how many there are ("TotalObject"; below 0 counts as none)
    // or how many a page shows ("AtATimeVisible"; below 1 pages one at a time).
    enum class Count { Total, PerPage };

    explicit CategoryLayout(Keys keys) : keys_(keys) {}

    // Loads the file, replacing (and releasing) a tree loaded before. A missing file is
    // reported through the engine's assertion report; the game carries on with no categories.
    void load();

    // A count of the main panel (0 when nothing is loaded).
    int mainInt(const char* key, Count count) const;
    // A position entry of the main panel, the sub panel or "CharacterSetup"; (10000, 10000)
    // when the entry is missing.
    engine::Vec2 mainPosition(const char* name) const;
    engine::Vec2 subPosition(const char* name) const;
    engine::Vec2 characterPosition(const char* name) const;

    // An entry of category `index` (0 and false when the category or the key is missing).
    int labelInt(int index, const char* key, Count count) const;
    bool labelBool(int index, const char* key) const;
    // A position entry of category `index`; (10000, 10000000) when missing.
    engine::Vec2 labelPosition(int index, const char* name) const;

private:
    std::shared_ptr<engine::PlistDict> labelEntry(int index) const;
    engine::Vec2 positionEntry(const std::shared_ptr<engine::PlistDict>& parent,
                               const std::string& parentPath, const char* name,
                               engine::Vec2 missing) const;
    const std::string& text(const engine::PlistDict& entry, const std::string& path,
                            const char* key) const;
    int count(const engine::PlistDict& entry, const std::string& path, const char* key,
              Count kind) const;
    // One log line a load for `path`: "FILE: PATH WHAT".
    void sayOnce(const std::string& path, const std::string& what) const;

    Keys keys_;
    std::shared_ptr<engine::PlistDict> root_;
    std::shared_ptr<engine::PlistDict> mainPanel_;
    std::shared_ptr<engine::PlistDict> characterSetup_;
    std::shared_ptr<engine::PlistDict> subPanel_;
    std::shared_ptr<engine::PlistDict> labels_;
    mutable std::unordered_set<std::string> said_;
};
