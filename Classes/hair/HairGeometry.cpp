/*
 * Works out angles, distances and places for the salon's tools from plain numbers, keeping no
 * state between calls.
 */
#include "hair/HairGeometry.h"

#include <cmath>

namespace hair {

namespace {

// Degrees in a radian, as the salon has always converted (float precision of 180 / pi).
constexpr double kDegrees = 57.295780181884766;

// Added unscaled to the places 1 to 4 of a bottle page.
constexpr float kBottleOffsets[4] = {263, 353, 443, 533};
constexpr float kFirstBottleX = 173;
constexpr float kBottleSpacing = 15;
constexpr float kTenthBottleOffset = 532;

constexpr float kDryerReach = 1800.0f;

}  // namespace

bool inStrandBox(engine::Vec2 local, engine::Size picture, float extraHeight, float extraWidth) {
    return engine::Rect(0, 0, picture.width + extraWidth, picture.height + extraHeight)
        .containsPoint(local);
}

bool isLive(float scaleX, float meanFactor) {
    return scaleX > kLiveWidth * meanFactor;
}

bool movedEnough(engine::Vec2 lastProcessed, engine::Vec2 point) {
    return lastProcessed.distance(point) >= kStepDistance;
}

float dragAngle(engine::Vec2 begin, engine::Vec2 point) {
    // With x before y the angle starts at straight up and grows clockwise: a stroke to the right
    // gives 90, one to the left -90.
    return static_cast<float>(std::atan2(point.x - begin.x, point.y - begin.y) * kDegrees);
}

float combedRotation(float rotation, float recordedRotation, float angle) {
    return rotation + (angle - recordedRotation);
}

float dryerRotation(engine::Vec2 root, engine::Vec2 point) {
    const float a = static_cast<float>(std::atan2(point.y - root.y, point.x - root.x) * kDegrees);
    // A dryer straight above the root gives a = 90 and so 180, hanging down; one to the right
    // gives 270, pointing left.
    return -a + 270.0f;
}

std::optional<int> dryerZOrder(engine::Vec2 root, engine::Vec2 point) {
    const float left = kDryerReach - root.distance(point);
    if (left < 1.0f)
        return std::nullopt;
    return static_cast<int>(left);
}

float cutRatio(engine::Vec2 root, engine::Vec2 cutPoint, float pictureHeight) {
    // A distance of 150.7 on a picture 300 high gives 150 / 300 = 0.5; past the tip the ratio
    // exceeds 1. The height must not be zero.
    return std::trunc(root.distance(cutPoint)) / pictureHeight;
}

float bottleX(int bottle, float posX) {
    // Bottles 1 and 6 take place 0. Bottle 7 takes place 1, which at posX 1 is 15 + 263 = 278.
    const int place = (bottle - 1) % 5;
    if (place == 0)
        return kFirstBottleX * posX;
    const float offset = bottle == 10 ? kTenthBottleOffset : kBottleOffsets[place - 1];
    return posX * kBottleSpacing * place + offset;
}

engine::Vec2 shadowPosition(engine::Vec2 item, float pictureHeight) {
    return {item.x, item.y - pictureHeight / 2};
}

}  // namespace hair
