// The spa's touch dispatch and its painting tools: a touch takes a tool from the current panel,
// moves drag it over the face, the release sends it home. Began and ended work in the layer's
// own space; moved uses the GL point as it is (every tool offset below is measured so).
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "shared/TouchPoint.h"
#include "spa/SpaView.h"
#include "spa/StrokeStamps.h"

using namespace spa;

namespace {

constexpr const char* kTapSound = "SV_tap_button.mp3";
constexpr const char* kShowerPicture = "SV_Panel_Shower_Use.png";
constexpr float kMaskSoundInterval = 0.7f;
constexpr float kPaintBrushScale = 0.4f;    // the bubble and snow brushes
constexpr float kShowerBrushScale = 0.75f;  // the showers

// The bubble stand answers on a box of its own size beside it, to its left.
engine::Rect bubbleStandArea(const engine::Sprite& stand) {
    const engine::Size size = stand.getContentSize();
    const engine::Vec2 p = stand.getPosition();
    return {p.x - size.width - 2, p.y - size.height / 2, size.width, size.height};
}

}  // namespace

// ---- shared steps

void SpaView::hidePanelForTool() {
    SpaSetting->HideSettingPanel();
    levelButton->setVisible(false);
}

void SpaView::giveBackPanel() {
    SpaSetting->ShowSettingPanel();
    levelButton->setVisible(true);
    for (engine::Sprite* shadow : toolShadows) {
        if (shadow)
            shadow->setVisible(true);
    }
}

// Every move of a painting tool shuts the eyes: the picture is changed only when it differs,
// so a steady stroke looks nothing up.
void SpaView::shutEyes() {
    if (!eyesShut)
        eyeState->setTexture("SV_Character_EyeAnimation.png");
    eyesShut = true;
    eyelash->setVisible(false);
}

void SpaView::openEyes() {
    if (eyesShut)
        eyeState->setTexture("SV_Character_EyeAnimation2.png");
    eyesShut = false;
    eyelash->setVisible(true);
}

void SpaView::stopSound(unsigned int id) {
    if (id != 0)
        engine::AudioEngine::getInstance().stopEffect(id);
}

bool SpaView::isOverFace(engine::Vec2 point) const {
    return dummyFace->getBoundingBox().containsPoint(point);
}

// A mask or towel sound starts at most once per `interval`.
void SpaView::playBrushSound(const char* sound, float interval) {
    if (brushSoundGate)
        return;
    brushSoundGate = true;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    stopSound(brushSoundId);
    brushSoundId = audio.playEffect(sound, false);
    dummyFace->runAction(engine::Sequence::create(
        {engine::DelayTime::create(interval),
         engine::CallFunc::create([this] { RanderTextureSoundTagSet(); })}));
}

void SpaView::RanderTextureSoundTagSet() {
    brushSoundGate = false;
}

void SpaView::sendHome(engine::Sprite* sprite, float seconds) {
    sprite->runAction(engine::MoveTo::create(seconds, toolHome));
    sprite->setLocalZOrder(z::toolAtRest);
}

// A mask brush or a rubbing brush back on its panel, its sound stopped and the gate open.
void SpaView::putBrushBack(PanelTool brush) {
    sendHome(tool(brush), kHomeSeconds);
    stopSound(brushSoundId);
    brushSoundGate = false;
}

// A shower back on its panel, in its own picture, its water parked and its loop stopped.
void SpaView::putShowerBack(PanelTool shower) {
    tool(shower)->setTexture(kShowerPicture);
    sendHome(tool(shower), kHomeSeconds);
    park(showerParticle, parked::showerParticle);
    stopSound(machineSoundId);
}

void SpaView::putSprayBack() {
    sendHome(tool(PanelTool::spray), kHomeSeconds);
    stopSound(machineSoundId);
    park(sprayParticle, parked::sprayParticle);
}

// A slice on an eye keeps them shut.
bool SpaView::cucumbersOffTheEyes() const {
    return cucumberTargets[0]->getRotation() == 0 && cucumberTargets[1]->getRotation() == 0;
}

// The touch of the set that the handler follows: the finger holding the tool, or any one
// finger when the hand is empty. Null when the finger holding the tool is not in the set.
const engine::Touch* SpaView::touchOfSet(const engine::TouchList& touches) const {
    return followedTouch(touches, toolTouchId);
}

// ---- taking a tool

void SpaView::onTouchesBegan(const engine::TouchList& touches) {
    // A second finger while a tool is in hand takes nothing.
    if (currentTool != kNoTool || touches.empty())
        return;
    const engine::Touch* touch = touches.front();
    storeTouchPoint(*this, touches, touchPoint);
    if (handleStageArrows(touchPoint))
        return;

    const StageTargets& stageTargets = kStageTargets[stage - 1];
    for (int i = 0; i < stageTargets.count; ++i) {
        const TouchTarget& target = stageTargets.targets[i];
        engine::Sprite* object = tool(target.object);
        const engine::Rect area = target.object == PanelTool::bubbleStand
                                      ? bubbleStandArea(*object)
                                      : object->getBoundingBox();
        if (!area.containsPoint(touchPoint) || object->getNumberOfRunningActions() != 0)
            continue;
        if (target.mustBeShown && !object->isVisible())
            continue;
        if (target.id == kNoseRemover && noseStrip->getNumberOfRunningActions() != 0)
            continue;
        if (target.kind == TouchKind::Hop) {
            hopBrush(target);
        } else {
            toolTouchId = touch->id;
            takeTool(target);
        }
        return;
    }
}

// A stand or bottle tapped: it dims and brightens, and its brush hops in place.
void SpaView::hopBrush(const TouchTarget& target) {
    hidePanelForTool();
    engine::Sprite* stand = tool(target.object);
    if (target.object == PanelTool::bubbleStand)
        hideShadow(PanelTool::bubbleStand);
    stand->runAction(engine::Sequence::create({engine::TintTo::create(0.3f, 150, 150, 150),
                                               engine::TintTo::create(0.3f, 255, 255, 255)}));
    engine::Sprite* brush = tool(target.brush);
    brush->runAction(engine::JumpBy::create(0.3f, {0, 0}, 25 * POSY(), 1));
}

void SpaView::takeTool(const TouchTarget& target) {
    hidePanelForTool();
    currentTool = target.id;
    const int id = target.id;
    const ToolKind kind = toolRow(id)->kind;
    if (kind == ToolKind::Placed) {
        takePlacedItem(id, touchPoint);
        return;
    }
    engine::Sprite* inHand = tool(target.object);
    toolHome = inHand->getPosition();
    inHand->setLocalZOrder(z::toolInHand);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playEffect(kTapSound, false);
    if (kind == ToolKind::Picking) {
        takePickingTool(id);
        return;
    }

    switch (id) {
        case kBubbleBrush:
        case kSnowBrush:
            Reset_Hidden_Points(id);
            revealMask.takeBrush(kPaintBrushScale, RevealMask::kErase);
            break;
        case kShower1:
        case kShower2:
            Reset_Hidden_Points(id);
            revealMask.takeBrush(kShowerBrushScale, RevealMask::kRestore);
            inHand->setTexture(kShowerPicture);
            break;
        case kSpray:
            // The spray keeps the brush size the last painting tool set.
            revealMask.setStamp(RevealMask::kErase);
            stopSound(machineSoundId);
            machineSoundId = audio.playEffect("SV_spray.mp3", true);
            hideShadow(PanelTool::spray);
            sprayParticle->setPosition(toolHome.x - 20 * POSX(), toolHome.y + 80 * POSY());
            break;
        default:
            break;
    }
    revealMask.show();
}

// ---- moving

// The tool in hand moves with the finger; only the tools of the stage shown are handled.
void SpaView::onTouchesMoved(const engine::TouchList& touches) {
    const engine::Touch* touch = touchOfSet(touches);
    if (!touch)
        return;
    movingTouch = touch;
    touchPoint = touch->getLocation();
    dummyFace->setPosition(touchPoint);
    const ToolRow* row = toolRow(currentTool);
    if (!row || row->stage != stage)
        return;
    (this->*(row->move))();
}

// The painting tools stamp their stroke as the last step of a move.
void SpaView::moveBubbleBrush() {
    shutEyes();
    engine::Sprite* brush = tool(PanelTool::bubbleBrush);
    brush->setPosition(touchPoint.x, touchPoint.y + 60 * POSY());
    if (isOverFace(brush->getPosition()))
        playBrushSound("SV_bluemask.mp3", kMaskSoundInterval);
    // painting bubbles undoes rinsing there
    InterSect_Hidden_Points(revealMask.brush());
    InterSect_Hidden_Points2(revealMask.brush(), kShower1);
    if (Check_Hidden_Points() && !toolDone[kBubbleBrush]) {
        toolDone[kBubbleBrush] = 1;
        ParticleOnScreen(windowCentre());
        setSubtask(1);
        dotDirt->setPositionX(parked::dotDirtX);
        Mask_Done();
        return;
    }
    stampStroke(*movingTouch);
}

void SpaView::moveShower1() {
    shutEyes();
    engine::Sprite* shower = tool(PanelTool::shower1);
    shower->setPosition(touchPoint);
    showerParticle->setPosition(touchPoint.x - 10 * POSX(), touchPoint.y + 100 * POSY());
    if (showerSoundArmed) {
        showerSoundId = engine::AudioEngine::getInstance().playEffect("SV_shower.mp3", true);
        showerSoundArmed = false;
    }
    // Rinsing before the bubbles are complete undoes them and counts nothing.
    if (toolDone[kBubbleBrush])
        InterSect_Hidden_Points(revealMask.brush());
    else
        InterSect_Hidden_Points2(revealMask.brush(), kBubbleBrush);
    if (Check_Hidden_Points() && !toolDone[kShower1]) {
        toolDone[kShower1] = 1;
        Mask_Done();
        setSubtask(2);
        ParticleOnScreen(windowCentre());
    }
    stampStroke(*movingTouch);
}

// Stage 2: the snow brush paints the cream, the shower washes it and the cucumbers off. Both
// complete sub-task 3; a finished mask ends the move, so nothing is left under the finger.
void SpaView::moveSnowOrShower2() {
    shutEyes();
    const int id = currentTool;
    if (id == kSnowBrush) {
        InterSect_Hidden_Points(revealMask.brush());
        InterSect_Hidden_Points2(revealMask.brush(), kShower2);
    } else if (toolDone[kSnowBrush]) {
        InterSect_Hidden_Points(revealMask.brush());
    } else {
        InterSect_Hidden_Points2(revealMask.brush(), kSnowBrush);
    }
    if (Check_Hidden_Points() && !toolDone[id]) {
        toolDone[id] = 1;
        setSubtask(3);
        ParticleOnScreen(windowCentre());
        Mask_Done();
        return;
    }
    if (id == kSnowBrush) {
        engine::Sprite* brush = tool(PanelTool::snowBrush);
        brush->setPosition(touchPoint.x, touchPoint.y + 60 * POSY());
        if (isOverFace(brush->getPosition()))
            playBrushSound("SV_green_mask.mp3", kMaskSoundInterval);
    } else {
        tool(PanelTool::shower2)->setPosition(touchPoint);
        showerParticle->setPosition(touchPoint.x - 10 * POSX(), touchPoint.y + 100 * POSY());
        if (showerSoundArmed) {
            showerSoundId = engine::AudioEngine::getInstance().playEffect("SV_shower.mp3", true);
            showerSoundArmed = false;
        }
        washCucumbers();
    }
    stampStroke(*movingTouch);
}

void SpaView::moveSpray() {
    shutEyes();
    tool(PanelTool::spray)->setPosition(touchPoint);
    sprayParticle->setPosition(touchPoint.x - 20 * POSX(), touchPoint.y + 80 * POSY());
    InterSect_Hidden_Points(revealMask.brush());
    if (Check_Hidden_Points() && !toolDone[kSpray]) {
        toolDone[kSpray] = 1;
        ParticleOnScreen(windowCentre());
        snowDirt->setVisible(false);
        setSubtask(11);
        Mask_Done();
        return;
    }
    stampStroke(*movingTouch);
}

// One stamp a point from the finger back towards where it was. The stage 1 shower goes on
// stamping in the move that finished its mask; its hand is empty by then, so the brush stays
// where the fill left it and only turns.
void SpaView::stampStroke(const engine::Touch& touch) {
    const StrokeStamps stamps(touch.getLocation(), touch.getPreviousLocation());
    const ToolRow* row = toolRow(currentTool);
    const bool painting = row && row->kind == ToolKind::Painting;
    revealMask.stampStroke(stamps, painting ? &row->strokeOffset : nullptr);
}

// ---- releasing

void SpaView::onTouchesEnded(const engine::TouchList& touches) {
    endTouch(touches);
}

// A touch the platform cancels ends like a lifted finger: loops stop, the tool goes home and
// the next button comes back.
void SpaView::onTouchesCancelled(const engine::TouchList& touches) {
    endTouch(touches);
}

void SpaView::endTouch(const engine::TouchList& touches) {
    const engine::Touch* touch = touchOfSet(touches);
    if (!touch)
        return;  // another finger lifted; the tool stays in hand
    touchPoint = convertToNodeSpace(touch->getLocation());
    engine::log("(ccp(%0.2f*POSX, %0.2f*POSY));", touchPoint.x / POSX(), touchPoint.y / POSY());
    ++touchEndCount;
    stopSound(showerSoundId);
    showerSoundArmed = false;
    if (const ToolRow* row = toolRow(currentTool))
        (this->*(row->release))();

    revealMask.parkBrush();
    currentTool = kNoTool;
    toolTouchId = -1;
    SpaSetting->ShowSettingPanel();
    levelButton->setVisible(true);
    showerSoundArmed = true;
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", touchPoint.x / POSX(), touchPoint.y / POSY());
}

void SpaView::releaseBubbleBrush() {
    giveBackPanel();
    putBrushBack(PanelTool::bubbleBrush);
    openEyes();
}

void SpaView::releaseShower1() {
    giveBackPanel();
    openEyes();
    putShowerBack(PanelTool::shower1);
}

void SpaView::releaseSnowBrush() {
    giveBackPanel();
    putBrushBack(PanelTool::snowBrush);
    if (cucumbersOffTheEyes())
        openEyes();
}

void SpaView::releaseShower2() {
    giveBackPanel();
    if (cucumbersOffTheEyes())
        openEyes();
    putShowerBack(PanelTool::shower2);
}

void SpaView::releaseSpray() {
    giveBackPanel();
    openEyes();
    putSprayBack();
}
