// The hair salon's strand geometry as pure functions: what a tool step asks of one strand and
// of the panel's places, with no scene needed (the unit tests call them directly).
#pragma once

#include <optional>

#include "engine/base/Geometry.h"

namespace hair {

// How far past a strand's tip (its picture's top) the tools reach: the strand box runs from
// (0, 0) to (picture width, picture height + this), in the strand's own picture space.
constexpr float kStrandBoxExtension = 200.0f;
// A strand narrower than this times M (the trimmer's specks) is not live.
constexpr float kLiveWidth = 0.05f;
// A finger must get this far from the last processed point before the next tool step.
constexpr float kStepDistance = 10.0f;

// `local`, a point carried into a strand, inside (0, 0)-(picture width + extraWidth,
// picture height + extraHeight), edges included.
bool inStrandBox(engine::Vec2 local, engine::Size picture, float extraHeight,
                 float extraWidth = 0.0f);
bool isLive(float scaleX, float meanFactor);
// The next tool step runs once the finger is 10 points or more from the last processed point.
bool movedEnough(engine::Vec2 lastProcessed, engine::Vec2 point);

// The direction of a drag from where the touch began, in degrees clockwise from straight up
// (the towel and the comb comb strands into it): a stroke down and to the right gives 135.
float dragAngle(engine::Vec2 begin, engine::Vec2 point);
// The towel's and the comb's turn: the strand's rotation moved by (angle - recorded rotation).
float combedRotation(float rotation, float recordedRotation, float angle);

// The dryer: a strand rooted at `root` turns to point straight away from the dryer at `point`.
float dryerRotation(engine::Vec2 root, engine::Vec2 point);
// The dryer's drawing order for a front strand: trunc(1800 - distance), nearer strands over
// farther ones; nothing when 1800 - distance is below 1 (the strand keeps its order).
std::optional<int> dryerZOrder(engine::Vec2 root, engine::Vec2 point);

// A cut's ratio: the distance from the root to the cut point, truncated to whole pixels, over
// the strand picture's height (unscaled).
float cutRatio(engine::Vec2 root, engine::Vec2 cutPoint, float pictureHeight);

// Where colour bottle k (1 to 10) stands on its page, x in window pixels: place 0 at 173, the
// others at 15 n + 263, 353, 443, 533 pixels (the tenth bottle at 532).
float bottleX(int bottle, float posX);
// Where a panel shadow sits under a tool or a bottle: half the picture's height below it.
engine::Vec2 shadowPosition(engine::Vec2 item, float pictureHeight);

}  // namespace hair
