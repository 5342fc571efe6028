// The make-up table's fixed tables: picture names, tags, the overlays' drawing order and the
// category buttons' nudges, and the small pure rules the scene applies with them.
#pragma once

#include "engine/base/Geometry.h"
#include "shared/PrincessEyes.h"

namespace makeup {

// The overlay table and the choice tables hold 50 categories; completion counts the first 8.
constexpr int kMaxCategories = 50;
constexpr int kCountedCategories = 8;
// Completion comes with the seventh category given a first real item.
constexpr int kCategoriesToComplete = 7;
// Category 1 is the eye colour: its overlay is never shown, the eye balls wear its picture.
constexpr int kEyeColourCategory = 1;

// Tags.
constexpr int kCategoryTag = 1001;  // + category
constexpr int kOverlayTag = 8000;   // + category

// Pictures built from numbers.
constexpr const char* kCategoryPicture = "MV_MainPanel_Obj_%d.png";     // c + 1
constexpr const char* kOverlayPicture = "MV_BigImage_%d_Iteam_%d.png";  // c + 1, k (0: none)
constexpr const char* kThumbPicture = "MV_ThumbImage_%d_Iteam_%d.png";  // c + 1, k

// Sounds and effects.
constexpr const char* kTapSound = "MV_Tap_Button.mp3";
constexpr const char* kVoicePattern = "MV_MainPanel_Sound%d.mp3";  // c, from 0
constexpr const char* kSparkle = "MV_ToolCompleteParticle.plist";
constexpr const char* kCompletionEffect = "PhaseCompleteParticle.plist";
constexpr const char* kCompletionSound = "PARTICLE 1.mp3";

// Parked far outside the window.
constexpr engine::Vec2 kButtonParking{100000, 1000000};
constexpr engine::Vec2 kArrowParking{10000, 10000};

// How category c's overlay and button sit: the overlay's z among the princess's parts
// (above her at z 0) and the button's nudge from its row slot, in design points. Categories
// past the table keep z 2 and their slot.
struct CategoryLook {
    int overlayZ;
    engine::Vec2 nudge;
    bool centred;  // the button stands in the middle of the screen (x 384) instead
};
constexpr CategoryLook kCategoryLooks[] = {
    {600, {10, -60}, false},  // 0 hair
    {100, {0, -75}, false},   // 1 eye colour
    {400, {10, -35}, false},  // 2 lips
    {500, {0, -60}, false},   // 3 blush
    {300, {5, -35}, false},   // 4 eyelashes
    {100, {0, -60}, false},   // 5 eye shadow
    {700, {0, -20}, true},    // 6 the piece shared with the wardrobe
};
constexpr int kLookedCategories = sizeof kCategoryLooks / sizeof kCategoryLooks[0];
constexpr int kOverlayBuildZ = 2;

int overlayZ(int category);

// The eyes follow a finger at 0.008 of its distance from the face's centre and glance 5 points
// aside, the side drawn as 0 or 1; a moving finger's point is logged.
constexpr PrincessEyes::Look kEyeLook{0.008f, 5.0f, 2, true};

// "FORMAT" with one or two numbers, into a buffer of the caller's.
const char* formatName(char* buffer, int size, const char* format, int a);
const char* formatName(char* buffer, int size, const char* format, int a, int b);

}  // namespace makeup
