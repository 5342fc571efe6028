// The spa's layout, read from "SpaConfig.plist" into one dictionary for the whole process.
// Loaded at launch and again each time a spa scene is built.
#pragma once

#include "engine/base/Geometry.h"

class SpaViewConfig {
public:
    static constexpr const char* kFile = "SpaConfig.plist";

    // Loads the file; a new load replaces the dictionary held. A missing or malformed file
    // leaves no dictionary (the file loader logs why): every count is then 0 and every point
    // (0, 0).
    static void Initialize();
    // (PosX x POSX, PosY x POSY) of a face part or layer; (0, 0) with a log line when the
    // entry is missing (shared/PointLayout.h has the rule).
    static engine::Vec2 PositionOfObject(const char* name);
    // Entries of the "PosX" dictionary of "Pimple" / "EyebrowHair" (0, with a log line, when
    // the group is missing).
    static int totalPimple();
    static int totalEyebrowhair();
    // Item `index` (from 1) of the group, scaled like PositionOfObject.
    static engine::Vec2 PositionOfPimple(int index);
    static engine::Vec2 PositionOfEyebrow(int index);
};
