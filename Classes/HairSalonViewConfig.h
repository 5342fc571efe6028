// The hair salon's layout, read once at launch from "HairSalonConfig.plist" into one
// dictionary for the whole process.
#pragma once

class HairSalonViewConfig {
public:
    // Loads the file. A missing or malformed file leaves no dictionary (the file loader logs
    // why): every count is then 0.
    static void Initialize();
    // Entries of the "PosX" dictionary of "FrontHair" / "BackHair" (0 when the group is missing).
    static int totalFrontHair();
    static int totalBackHair();
};
