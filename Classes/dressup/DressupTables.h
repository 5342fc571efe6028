// The wardrobe's fixed tables: the princess's parts, the spoken prompts and compliments, the
// overlays' drawing order, and the small pure rules the scene applies with them.
#pragma once

#include <climits>

#include "engine/base/Geometry.h"
#include "shared/PrincessEyes.h"

namespace dressup {

// Category buttons the scene has room for (the item sub panel bounds the items).
constexpr int kMaxCategories = 20;

// Tags (the done button's, kDoneMenuTag, is the settings panel's, which hides it).
constexpr int kFlyingCopyTag = 3001;  // + category

// Pictures built from numbers.
constexpr const char* kButtonPicture = "Dressup_Button%d.png";          // c + 1
constexpr const char* kThumbPicture = "DV_ThumbImage_%d_Iteam_%d.png";  // c + 1, k
constexpr const char* kBigPicture = "DV_BigImage_%d_Iteam_%d.png";      // c + 1, k (0: none)
constexpr const char* kEyeBallPicture = "DV_EyeBall_%d.png";
constexpr const char* kEyeShadowPicture = "DV_EyeShadow_%d.png";
constexpr const char* kEyeLashPicture = "DV_EyeLash_%d.png";
constexpr const char* kLipPicture = "DV_Lip_%d.png";
constexpr const char* kBlushPicture = "DV_EyeBlush_%d.png";

// Sounds.
constexpr const char* kOpeningLine = "I NEED TO DRESS UP NOW.mp3";
constexpr const char* kTapSound = "MV_Tap_Button.mp3";
constexpr const char* kCategorySound = "MV_MainPanel_Sound%d.mp3";  // c + 1
constexpr const char* kInvitationSound = "particle.mp3";
constexpr const char* kSparkle = "MV_ToolCompleteParticle.plist";
constexpr const char* kInvitationSparkle = "PhaseCompleteParticle.plist";

// A fresh non-negative draw from the engine's one random source (the runner's seed replays it).
int freshDraw();

// The spoken prompt for a tap on category c with the random number r (non-negative), or null
// when that draw says nothing.
const char* promptFor(int category, int r);
// The compliment for the random number r (non-negative), or null (one draw in ten).
const char* complimentFor(int r);

// Where overlay c is drawn: above the body and the make-up (0, 1, 3), above the hand (2), or
// at the order of adding (4 and higher).
int overlayZ(int category);

// The eyes follow a finger at half the make-up table's rate and glance 2 points aside, the
// side drawn from the same full range as the wardrobe's other draws (freshDraw).
constexpr PrincessEyes::Look kEyeLook{0.004f, 2.0f, INT_MAX, false};

// "FORMAT" with one or two numbers, into a buffer of the caller's.
const char* formatName(char* buffer, int size, const char* format, int a);
const char* formatName(char* buffer, int size, const char* format, int a, int b);

}  // namespace dressup
