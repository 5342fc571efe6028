// The make-up activity's layout, read from "MakeUpConfig.plist" into one tree for the whole
// process. Loaded at launch and again each time the make-up scene is set up.
#pragma once

class gameConfigMakeup {
public:
    // Loads the file, replacing (and releasing) a tree loaded before. A missing file is
    // reported through the engine's assertion report; the game carries on with no categories.
    static void Initialize();
    // "MainLabel" / "TotalObject": the number of categories (0 when nothing is loaded).
    static int getTotalObjectOfMainPanel();
};
