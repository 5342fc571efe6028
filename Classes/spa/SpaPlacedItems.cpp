// The spa's placed items: cucumber slices laid on the eyes during the snow mask, gel pads
// under the eyes against dark circles, and the strip that lifts the nose dirt. Each is dragged
// from its panel icon and snaps onto its target when dropped near it. A target's rotation is
// its occupancy mark: 0 free, 1 taken.
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "shared/ScreenScale.h"
#include "spa/SpaView.h"

using namespace spa;

namespace {

constexpr float kWashSeconds = 0.4f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kBlinkSeconds = 0.8f;

bool isFree(const engine::Sprite* target) {
    return target->getRotation() == 0;
}

// An item let go of flies back onto its icon, which shows again as it lands.
void flyBack(engine::Sprite* item, engine::Sprite* icon) {
    item->runAction(
        engine::Sequence::create({engine::MoveTo::create(kReturnSeconds, icon->getPosition()),
                                  engine::Place::create(parked::itemReturned.point)}));
    icon->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kReturnSeconds), engine::Show::create()}));
    item->setLocalZOrder(z::itemInHand);
}

}  // namespace

void SpaView::takePlacedItem(int id, engine::Vec2 point) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    switch (id) {
        case kCucumberLeft:
        case kCucumberRight: {
            const int i = id - kCucumberLeft;
            tool(i == 0 ? PanelTool::cucumberIcon0 : PanelTool::cucumberIcon1)->setVisible(false);
            cucumbers[i]->setPosition(point);
            audio.playEffect("SV_cucumber_pick_out.mp3", false);
            break;
        }
        case kEyePadLeft:
        case kEyePadRight: {
            const int i = id - kEyePadLeft;
            tool(i == 0 ? PanelTool::eyePadIcon0 : PanelTool::eyePadIcon1)->setVisible(false);
            eyePads[i]->setPosition(point);
            audio.playEffect("SV_tap_button.mp3", false);
            break;
        }
        case kNoseRemover:
            // the box stays in the panel; the strip comes out of it
            toolHome = tool(PanelTool::noseRemover)->getPosition();
            audio.playEffect("SV_tap_button.mp3", false);
            break;
        default:
            break;
    }
}

void SpaView::moveCucumber() {
    engine::Sprite* slice = cucumbers[currentTool - kCucumberLeft];
    slice->setPosition(touchPoint);
    const engine::Rect box = slice->getBoundingBox();
    const engine::Vec2 first = cucumberTargets[0]->getPosition();
    const engine::Vec2 second = cucumberTargets[1]->getPosition();
    const bool overFree = (isFree(cucumberTargets[0]) && box.containsPoint(first)) ||
                          (isFree(cucumberTargets[1]) && box.containsPoint(second));
    if (!overFree)
        return;
    shutEyes();
    engine::AudioEngine::getInstance().playEffect("SV_cucumber_put.mp3", false);
    const int on = box.containsPoint(first) ? 0 : 1;
    slice->setPosition(cucumberTargets[on]->getPosition());
    cucumberTargets[on]->setRotation(1);
    slice->setLocalZOrder(z::placedItem);
    currentTool = kNoTool;  // the slice stays when the finger lifts
}

// Either pad can go under either eye; its picture follows the eye.
void SpaView::moveEyePad() {
    engine::Sprite* pad = eyePads[currentTool - kEyePadLeft];
    pad->setPosition(touchPoint.x, touchPoint.y + 50 * POSY());
    const engine::Rect box = pad->getBoundingBox();
    const engine::Vec2 first = eyePadTargets[0]->getPosition();
    const engine::Vec2 second = eyePadTargets[1]->getPosition();
    if (!((isFree(eyePadTargets[0]) && box.containsPoint(first)) ||
          (isFree(eyePadTargets[1]) && box.containsPoint(second))))
        return;
    currentTool = kNoTool;
    shutEyes();
    if (box.containsPoint(first)) {
        pad->setTexture("SV_Panel_EyeMarkRemover_L_Use.png");
        pad->setPosition(designPoint(kEyePadTargets[0].x, kEyePadTargets[0].y));
        eyePadTargets[0]->setRotation(1);
    } else {
        pad->setTexture("SV_Panel_EyeMarkRemover_R_Use.png");
        pad->setPosition(designPoint(kEyePadTargets[1].x, kEyePadTargets[1].y));
        eyePadTargets[1]->setRotation(1);
    }
    pad->setLocalZOrder(z::placedItem);
    Check_EyeMarkRemover_Complete();
}

// The outline on the nose blinks while the strip is in hand; the strip lands only when its box
// covers the outline's centre, then peels off half a second later.
void SpaView::moveNoseStrip() {
    if (noseHint->getNumberOfRunningActions() == 0 && noseStrip->getNumberOfRunningActions() == 0) {
        noseHint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(kBlinkSeconds), engine::FadeOut::create(kBlinkSeconds)})));
    }
    noseStrip->setPosition(touchPoint.x, touchPoint.y + 50 * POSY());
    if (!noseStrip->getBoundingBox().containsPoint(noseHint->getPosition()))
        return;
    noseHint->stopAllActions();
    noseHint->setOpacity(0);
    noseStrip->setPosition(noseHint->getPosition());
    noseStrip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f),
         engine::Place::create(parked::noseStripUsed.point), engine::FadeIn::create(0)}));
    if (noseDirt->isVisible()) {
        engine::log("DirtyMask_Nose Visible");
        completeSubtask(9);
    }
    engine::AudioEngine::getInstance().playEffect("SV_dark_circle_remove.mp3", false);
    noseDirt->setVisible(false);
    park(noseDirt, parked::noseDirt);
    currentTool = kNoTool;
}

// Part of the stage 2 shower's move: slices that sit on an eye are washed away. Both in the
// same move finish the cucumbers; one alone sets nothing.
void SpaView::washCucumbers() {
    engine::Sprite* icons[2] = {tool(PanelTool::cucumberIcon0), tool(PanelTool::cucumberIcon1)};
    int washed = 0;
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* slice = cucumbers[i];
        const float x = slice->getPositionX();
        if (slice->getNumberOfRunningActions() != 0 ||
            (x != cucumberTargets[0]->getPositionX() && x != cucumberTargets[1]->getPositionX()))
            continue;
        slice->runAction(engine::Spawn::create(
            {engine::FadeOut::create(kWashSeconds),
             engine::Sequence::create({engine::MoveBy::create(kWashSeconds, {0, -200 * POSY()}),
                                       engine::FadeTo::create(0, 255),
                                       engine::Place::create(parked::itemWashed.point)})}));
        icons[i]->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kWashSeconds), engine::Show::create()}));
        cucumberTargets[0]->setRotation(0);
        cucumberTargets[1]->setRotation(0);
        slice->setLocalZOrder(z::itemInHand);
        ++washed;
    }
    if (washed == 2) {
        engine::log("a==%d", washed);
        completeSubtask(4);
    }
}

// A release is reached only while the item is still in hand, not placed: it flies back to
// where it came from.
void SpaView::releaseCucumber() {
    giveBackPanel();
    const int i = currentTool - kCucumberLeft;
    flyBack(cucumbers[i], tool(i == 0 ? PanelTool::cucumberIcon0 : PanelTool::cucumberIcon1));
    if (isFree(cucumberTargets[0]) && isFree(cucumberTargets[1]))
        openEyes();
}

void SpaView::releaseEyePad() {
    giveBackPanel();
    const int i = currentTool - kEyePadLeft;
    flyBack(eyePads[i], tool(i == 0 ? PanelTool::eyePadIcon0 : PanelTool::eyePadIcon1));
}

void SpaView::releaseNoseStrip() {
    giveBackPanel();
    noseStrip->runAction(
        engine::Sequence::create({engine::MoveTo::create(kReturnSeconds, toolHome),
                                  engine::Place::create(parked::noseStripReturned.point)}));
    noseHint->stopAllActions();
    noseHint->setOpacity(0);
}
