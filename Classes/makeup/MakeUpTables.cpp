/*
 * Stateless helpers for the make-up scene: a range-checked read of the look table, two scaled
 * offsets for the eyes, and bounded printing that hands back the caller's own buffer.
 */
#include "makeup/MakeUpTables.h"

#include <cstdio>

namespace makeup {

namespace {

constexpr float kEyeFollowFactor = 0.008f;
constexpr float kFaceCentreLift = 50.0f;
constexpr float kGlancePoints = 5.0f;

}  // namespace

int overlayZ(int category) {
    if (category >= 0 && category < kLookedCategories)
        return kCategoryLooks[category].overlayZ;
    return kOverlayBuildZ;
}

engine::Vec2 eyeFollowOffset(engine::Vec2 p, engine::Size win, float posY) {
    // With posY 1 and a 768 by 1024 window the centre is (384, 562), so p (484, 562) gives (0.8,
    // 0).
    const engine::Vec2 centre(win.width / 2, win.height / 2 + kFaceCentreLift * posY);
    return (p - centre) * kEyeFollowFactor;
}

float glanceShift(unsigned int r, float posX) {
    return (r % 2 == 0 ? -kGlancePoints : kGlancePoints) * posX;
}

const char* formatName(char* buffer, int size, const char* format, int a) {
    std::snprintf(buffer, size, format, a);
    return buffer;
}

const char* formatName(char* buffer, int size, const char* format, int a, int b) {
    std::snprintf(buffer, size, format, a, b);
    return buffer;
}

}  // namespace makeup
