// The princess's eyes: they follow the finger and glance aside every 12 s.
#include "dressup/DressupView.h"
#include "dressup/gameConfigDressup2.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/TouchPoint.h"

using namespace dressup;

namespace {

constexpr float kGlanceMove = 0.5f;
// In seconds, like its neighbours: a whole glance lasts 0.5 + 3 + 0.5 = 4 s, which ends well
// within the 12 s between glances.
constexpr float kGlanceHold = 3.0f;
constexpr float kEyeReturn = 0.5f;

}  // namespace

// Glances are off while a finger leads the eyes; returnEyes starts their timer again.
void DressupView::Eye_Rotate(engine::Vec2 point) {
    unschedule("random_EyeAction");
    const engine::Vec2 d =
        eyeFollowOffset(point, engine::Director::getInstance().getWinSize(), POSY());
    // The offset is added to the stored rest position, not to where the eye is now, so repeated
    // touch moves do not add up and push the eyes away.
    leftEyeBall->setPosition(leftEyeRest + d);
    rightEyeBall->setPosition(rightEyeRest + d);
}

void DressupView::random_EyeAction() {
    // Drawn once, before the loop, so both eyes shift sideways by the same amount and look the
    // same way.
    const float dx = glanceShift(freshDraw(), POSX());
    const std::pair<engine::Sprite*, const char*> eyes[] = {{leftEyeBall, "LeftEyeBallPosition"},
                                                            {rightEyeBall, "RightEyeBallPosition"}};
    for (const auto& [eye, key] : eyes) {
        const engine::Vec2 rest = gameConfigDressup2::getCharacterObjectPosition(key);
        // Both moves go to absolute positions, so each glance ends exactly at the layout's rest
        // position wherever the eye started.
        eye->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kGlanceMove, rest + engine::Vec2(dx, 0)),
             engine::DelayTime::create(kGlanceHold), engine::MoveTo::create(kGlanceMove, rest)}));
    }
}

void DressupView::onTouchesBegan(const engine::TouchList& touches) {
    // The point must be stored first, since Eye_Rotate is given the stored value.
    storeTouchPoint(*this, touches, touchPoint);
    Eye_Rotate(touchPoint);
}

void DressupView::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    Eye_Rotate(touchPoint);
}

void DressupView::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint.x, touchPoint.y);
    returnEyes();
}

// A finger the platform takes away ends like a lifted one: the eyes come back and glance again.
void DressupView::onTouchesCancelled(const engine::TouchList& touches) {
    onTouchesEnded(touches);
}

void DressupView::returnEyes() {
    leftEyeBall->runAction(engine::MoveTo::create(kEyeReturn, leftEyeRest));
    rightEyeBall->runAction(engine::MoveTo::create(kEyeReturn, rightEyeRest));
    // Pairs with the unschedule in Eye_Rotate: without it the eyes would not glance again after
    // the first touch.
    startGlanceTimer();
}
