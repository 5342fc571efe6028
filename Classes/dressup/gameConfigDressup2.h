// The dress-up activity's layout, read from "DressUpConfig.plist" into one tree for the whole
// process. Loaded at launch and again at every dress-up scene set-up.
//
// Numbers are read as text like the C library's decimal conversion (12.7 gives 12, a missing
// key 0); positions are (PositionX, PositionY) as written, unscaled: each caller says whether
// it multiplies by POSX and POSY. Categories are 0-based: category c is the label "Label<c>".
#pragma once

#include "engine/base/Geometry.h"
#include "shared/CategoryLayout.h"

class gameConfigDressup2 {
public:
    static constexpr const char* kFile = "DressUpConfig.plist";
    // Where a position that is not in the file lies: far outside the window.
    static constexpr float kMissing = CategoryLayout::kMissing;
    static constexpr float kMissingFarY = CategoryLayout::kMissingFarY;

    // Loads the file, replacing (and releasing) a tree loaded before. A missing file is
    // reported through the engine's assertion report; the game carries on with no categories.
    static void Initialize();
    // "MainPanel" / "TotalObject": the number of categories (0 when nothing is loaded).
    static int getTotalObjectOfMainPanel();
    // A position entry of "SubPanel" or "CharacterSetup"; (10000, 10000) when missing.
    static engine::Vec2 getSubPanelPosition(const char* name);
    static engine::Vec2 getCharacterObjectPosition(const char* name);
    // Label entry `index`: its item count, the items one page of the sub panel shows, whether
    // its first item is a none item (0 and false when the entry is missing).
    static int getTotalObjectOfSubPanel(int index);
    static int getAtATimeVisibleObjectOfSubPanel(int index);
    static bool isNullAvailabel(int index);
    // Label entry `index`: where its overlay and its button sit; (10000, 10000000) when missing.
    static engine::Vec2 getBigImagePositionOfSubPanel(int index);
    static engine::Vec2 getButtonPositionOfSubPanel(int index);
};
