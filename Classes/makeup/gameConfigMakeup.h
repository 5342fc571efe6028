// The make-up activity's layout, read from "MakeUpConfig.plist" into one tree for the whole
// process. Loaded at launch and again each time the make-up scene is set up.
//
// Numbers are read as text like the C library's decimal conversion (384.9 gives 384, a
// missing key 0); positions are (PositionX, PositionY) as written, unscaled: each caller says
// whether it multiplies by POSX and POSY. Categories are 0-based: category c is the label
// entry "Label<c>".
//
// The main panel's own position sits under a key with a control character in it: "Main",
// the byte 16, then "PanelPosition" (kMainPanelPositionKey). It is looked up byte for byte; a
// file that spells it "MainPanelPosition" has no main panel position.
#pragma once

#include "engine/base/Geometry.h"
#include "shared/CategoryLayout.h"

class gameConfigMakeup {
public:
    static constexpr const char* kFile = "MakeUpConfig.plist";
    // Where a position that is not in the file lies: far outside the window. An overlay
    // position that is missing lies further up still.
    static constexpr float kMissing = CategoryLayout::kMissing;
    static constexpr float kMissingFarY = CategoryLayout::kMissingFarY;
    static constexpr const char* kMainPanelPositionKey = "Main\x10PanelPosition";

    // Loads the file, replacing (and releasing) a tree loaded before. A missing file is
    // reported through the engine's assertion report; the game carries on with no categories.
    static void Initialize();

    // "MainLabel" / "TotalObject": the number of categories (0 when nothing is loaded).
    static int getTotalObjectOfMainPanel();
    // "MainLabel" / "AtATimeVisible": category buttons on one page.
    static int getAtATimeVisibleObjectOfMainPanel();
    // A position entry of "MainLabel", "SubLabel" or "CharacterSetup"; (10000, 10000) when
    // the entry is missing.
    static engine::Vec2 getMainPanelPosition(const char* name);
    static engine::Vec2 getSubPanelPosition(const char* name);
    static engine::Vec2 getCharacterObjectPosition(const char* name);

    // Label entry `index`: its item count, the items one page of the sub panel shows, whether
    // item 1 is a none item (0 and false when the entry is missing).
    static int getTotalObjectOfSubPanel(int index);
    static int getAtATimeVisibleObjectOfSubPanel(int index);
    static bool isNullAvailabel(int index);
    // Label entry `index`: where its overlay sits on the princess; (10000, 10000000) when
    // missing.
    static engine::Vec2 getBigImagePositionOfSubPanel(int index);
};
