// The spa's layout, read from "SpaConfig.plist" into one dictionary for the whole process.
// Loaded at launch and again each time a spa scene is built.
#pragma once

class SpaViewConfig {
public:
    // Loads the file; a new load replaces the dictionary held. A missing or malformed file
    // leaves no dictionary (the file loader logs why): every count is then 0.
    static void Initialize();
    // Entries of the "PosX" dictionary of "Pimple" / "EyebrowHair" (0 when the group is missing).
    static int totalPimple();
    static int totalEyebrowhair();
};
