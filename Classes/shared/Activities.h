// The activities, in play order, as one table that the level screen, the launch, the settings
// panel, the activity layer and the test routes (through the runner's --activities) read:
// adding an activity is one row (Classes/Activities.cpp) and its folders. The table is defined
// above every activity; this header names only what a row holds, so that what the activities share
// can read it without including them.
#pragma once

#include <string>

namespace engine {
class Scene;
}
class ActivityLayer;
class SettingPanel;

struct ActivityRow {
    int number;                   // Which_Character while it plays, from 1 in play order
    const char* layerName;        // the activity layer's name
    const char* analyticsScreen;  // reported when it opens
    // A new layer of the activity on its own (null when its set-up fails): what its scene
    // holds (activityScene), and what a benchmark builds without a scene round it.
    ActivityLayer* (*layer)();
    // What the launch reads of the activity's layout file (the activity reads it again at
    // each set-up); null for an activity without one.
    void (*readLayoutAtLaunch)();
    SettingPanel** setting;  // the global through which its play reaches its settings panel
    // Its folder's name in Classes/, content/, tests/game/ and bench/, and the prefix of its
    // scenario scripts.
    const char* folder;
    const char* cardPicture;  // its card on the level screen's carousel
    // Its layout file in the assets, and a dictionary of it without which the activity has
    // nothing to play (the damaged-layouts route takes it out); null for an activity without one.
    const char* layoutFile;
    const char* layoutNeeds;
    // Clears what the player chose in it, as far as its layout has categories (a new round of
    // play, and the launch after reading the layout); null for an activity without choices.
    void (*clearChoices)();
};

// The rows in play order; kActivities[n - 1] has number n.
extern const ActivityRow kActivities[];
extern const int kActivityCount;

// The row of activity `number`, or null when no activity has it.
const ActivityRow* findActivity(int number);
// A new scene of activity `number`, its layer alone in it; null for a number no activity has.
engine::Scene* activityScene(int number);
// A new scene of `row`'s activity, its layer alone in it (the scene stays empty when the
// layer's set-up fails).
engine::Scene* activityScene(const ActivityRow& row);
// A new level screen: where every activity returns.
engine::Scene* levelScene();

// Every activity's choices cleared, in the table's order: a new round of play.
void clearActivityChoices();

// The row as one JSON object on one line, for the tools outside the game (the runner's
// --activities): "number", "folder", "layer", "analytics", "card", "layout", "layoutNeeds".
std::string activityJson(const ActivityRow& row);
