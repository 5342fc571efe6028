/*
 * Moves two eye sprites, either straight to an offset set by a finger or through a timed glance.
 * Both are measured from the rest positions that attach() stores, so attach() must come before any
 * other movement call. A touch that begins or moves removes the glance timer from the host; the
 * end of the touch sends the eyes back and starts the timer again.
 */
#include "shared/PrincessEyes.h"

#include <utility>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shared/ScreenScale.h"
#include "shared/TouchPoint.h"

namespace {

constexpr float kGlanceInterval = 12.0f;
constexpr float kGlanceMove = 0.5f;
constexpr float kGlanceHold = 3.0f;
constexpr float kEyeReturn = 0.5f;
constexpr float kFaceCentreLift = 50.0f;

}  // namespace

// Made once: a finger's every move stops the glance, and a key built from a literal each time
// would allocate.
const std::string PrincessEyes::kGlanceKey = "random_EyeAction";

PrincessEyes::PrincessEyes(engine::Node& host, const Look& look) : host_(host), look_(look) {}

// Neither sprite may be null. The rest positions are read only here, so eyes that are placed
// elsewhere later need a new attach().
void PrincessEyes::attach(engine::Sprite* left, engine::Sprite* right) {
    left_ = left;
    right_ = right;
    leftRest_ = left->getPosition();
    rightRest_ = right->getPosition();
}

void PrincessEyes::follow(engine::Vec2 point) {
    host_.unschedule(kGlanceKey);
    const engine::Vec2 d =
        eyeFollowOffset(look_, point, engine::Director::getInstance().getWinSize(), POSY());
    // Added to the rest position, not the current one, so repeated moves never add up.
    left_->setPosition(leftRest_ + d);
    right_->setPosition(rightRest_ + d);
}

void PrincessEyes::glance() {
    // One draw serves both eyes, which keeps them parallel.
    const float dx = glanceShift(look_, engine::randomInt(look_.glanceDrawBound), POSX());
    const std::pair<engine::Sprite*, engine::Vec2> eyes[] = {{left_, leftRest_},
                                                             {right_, rightRest_}};
    for (const auto& [eye, rest] : eyes) {
        // The sequence takes 0.5 + 3 + 0.5 = 4 s, well inside the 12 s interval, so one timed
        // glance ends before the next starts.
        eye->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kGlanceMove, rest + engine::Vec2(dx, 0)),
             engine::DelayTime::create(kGlanceHold), engine::MoveTo::create(kGlanceMove, rest)}));
    }
}

void PrincessEyes::startGlancing() {
    // Drops a running timer first, so that the interval counts from this call.
    host_.unschedule(kGlanceKey);
    host_.schedule(
        kGlanceKey, [this](float) { glance(); }, kGlanceInterval);
}

void PrincessEyes::lookBack() {
    left_->runAction(engine::MoveTo::create(kEyeReturn, leftRest_));
    right_->runAction(engine::MoveTo::create(kEyeReturn, rightRest_));
    startGlancing();
}

void PrincessEyes::touchesBegan(const engine::TouchList& touches) {
    storeTouchPoint(host_, touches, touchPoint_);
    follow(touchPoint_);
}

void PrincessEyes::touchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(host_, touches, touchPoint_);
    follow(touchPoint_);
    if (look_.logsMoves)
        engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint_.x, touchPoint_.y);
}

void PrincessEyes::touchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(host_, touches, touchPoint_);
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint_.x, touchPoint_.y);
    lookBack();
}

engine::Vec2 eyeFollowOffset(const PrincessEyes::Look& look, engine::Vec2 p, engine::Size win,
                             float posY) {
    // In a 768 x 1024 window with posY 1 the centre is (384, 562); a finger at (484, 562) with
    // followFactor 0.1 gives (10, 0).
    const engine::Vec2 centre(win.width / 2, win.height / 2 + kFaceCentreLift * posY);
    return (p - centre) * look.followFactor;
}

float glanceShift(const PrincessEyes::Look& look, int r, float posX) {
    // The parity of the draw's 32 bits, whatever its sign.
    const bool even = static_cast<unsigned int>(r) % 2 == 0;
    // With glancePoints 4 and posX 2, a draw of 6 gives -8 and a draw of 7 gives 8.
    return (even ? -look.glancePoints : look.glancePoints) * posX;
}
