// The dress-up activity's layout, read from "DressUpConfig.plist" into one tree for the whole
// process. Loaded at launch and again at every dress-up scene set-up.
#pragma once

class gameConfigDressup2 {
public:
    // Loads the file, replacing (and releasing) a tree loaded before. A missing file is
    // reported through the engine's assertion report; the game carries on with no categories.
    static void Initialize();
    // "MainPanel" / "TotalObject": the number of categories (0 when nothing is loaded).
    static int getTotalObjectOfMainPanel();
};
