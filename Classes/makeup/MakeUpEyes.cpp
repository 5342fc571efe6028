// The princess's eyes: they follow the finger and glance aside every 12 s; while a finger is
// down the glance waits, and it comes a full 12 s after the finger lifts.
#include <string>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpView.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/ScreenScale.h"
#include "shared/TouchPoint.h"

using namespace makeup;

namespace {

constexpr float kGlanceInterval = 12.0f;
constexpr float kGlanceMove = 0.5f;
constexpr float kGlanceHold = 3.0f;
constexpr float kEyeReturn = 0.5f;
// Made once: a finger's every move stops the glance, and a key built from a literal each time
// would allocate.
const std::string kGlanceKey = "random_EyeAction";

}  // namespace

void MakeUpView::Eye_Rotate(engine::Vec2 point) {
    unschedule(kGlanceKey);
    const engine::Vec2 d =
        eyeFollowOffset(point, engine::Director::getInstance().getWinSize(), POSY());
    leftEyeBall->setPosition(leftEyeRest + d);
    rightEyeBall->setPosition(rightEyeRest + d);
}

void MakeUpView::random_EyeAction() {
    const float dx = glanceShift(static_cast<unsigned int>(engine::randomInt(2)), POSX());
    const std::pair<engine::Sprite*, const char*> eyes[] = {{leftEyeBall, "LeftEyeBallPosition"},
                                                            {rightEyeBall, "RightEyeBallPosition"}};
    for (const auto& [eye, key] : eyes) {
        const engine::Vec2 rest = gameConfigMakeup::getCharacterObjectPosition(key);
        eye->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kGlanceMove, rest + engine::Vec2(dx, 0)),
             engine::DelayTime::create(kGlanceHold), engine::MoveTo::create(kGlanceMove, rest)}));
    }
}

void MakeUpView::startGlanceTimer() {
    unschedule(kGlanceKey);
    schedule(
        kGlanceKey, [this](float) { random_EyeAction(); }, kGlanceInterval);
}

void MakeUpView::onTouchesBegan(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    Eye_Rotate(touchPoint);
}

void MakeUpView::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    Eye_Rotate(touchPoint);
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint.x, touchPoint.y);
}

void MakeUpView::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint.x, touchPoint.y);
    returnEyes();
}

// A finger the platform takes away ends like a lifted one: the eyes come back and glance again.
void MakeUpView::onTouchesCancelled(const engine::TouchList& touches) {
    onTouchesEnded(touches);
}

void MakeUpView::returnEyes() {
    leftEyeBall->runAction(engine::MoveTo::create(kEyeReturn, leftEyeRest));
    rightEyeBall->runAction(engine::MoveTo::create(kEyeReturn, rightEyeRest));
    startGlanceTimer();
}
