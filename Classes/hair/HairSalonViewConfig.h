// The hair salon's layout, read once at launch from "HairSalonConfig.plist" into one
// dictionary for the whole process: where the princess's face parts sit and where each front
// and back strand is rooted. Points come back in window pixels (design units x POSX / POSY).
#pragma once

#include "engine/base/Geometry.h"

class HairSalonViewConfig {
public:
    static constexpr const char* kFile = "HairSalonConfig.plist";

    // Loads the file. A missing or malformed file leaves no dictionary (the file loader logs
    // why): every count is then 0 and every point (0, 0).
    static void Initialize();
    // The root key's "PosX" / "PosY"; (0, 0) with a log line when the key is missing.
    static engine::Vec2 PositionOfObject(const char* name);
    // Entries of the "PosX" dictionary of "FrontHair" / "BackHair" (0 when the group is missing).
    // Every entry counts, whatever its key; only "PosY" is never counted.
    static int totalFrontHair();
    static int totalBackHair();
    // The strand numbered `index`, asked for by its decimal text ("%d"); a missing coordinate
    // reads 0.
    static engine::Vec2 PositionOfFrontHair(int index);
    static engine::Vec2 PositionOfBackHair(int index);
};
