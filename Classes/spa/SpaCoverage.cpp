// Coverage on the hidden markers, finishing a mask, the sub-tasks with their sparkle, the
// completion watcher and the reset that prepares each stage.
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "spa/SpaView.h"

using namespace spa;

namespace {

constexpr float kPadSeconds = 0.4f;
constexpr int kStatelessTool = 12;  // never marks: every marker is shown for it

}  // namespace

engine::Vec2 SpaView::windowCentre() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return {win.width / 2, win.height / 2};
}

// ---- the markers

void SpaView::Arrange_Hidden_Points() {
    hiddenPointMarks.reset(kHiddenPointCount);
    for (int i = 0; i < kHiddenPointCount; ++i) {
        const engine::Vec2 point = kHiddenPointTable[i];
        engine::Sprite* marker = engine::Sprite::create("SV_Pimple1.png");
        marker->setPosition(point.x * POSX(), point.y * POSY() + 60 * POSY());
        marker->setScale(POSX(), POSY());
        marker->setOpacity(0);
        addChild(marker, z::markers);
        hiddenPointSprites[i] = marker;
        // Markers never move: their boxes are read once.
        hiddenPointMarks.setBox(i, marker->getBoundingBox());
    }
}

// The markers' visibility carries their state: a marker not shown counts as covered.
void SpaView::syncMarkerSprites() {
    for (int i = 0; i < hiddenPointMarks.count(); ++i)
        hiddenPointSprites[i]->setVisible(hiddenPointMarks.isShown(i));
}

void SpaView::InterSect_Hidden_Points(engine::Sprite* brush) {
    hiddenPointMarks.intersect(brush->getBoundingBox(), currentTool);
    syncMarkerSprites();
}

void SpaView::InterSect_Hidden_Points2(engine::Sprite* brush, int toolId) {
    hiddenPointMarks.unmark(brush->getBoundingBox(), toolId);
}

void SpaView::Reset_Hidden_Points(int toolId) {
    hiddenPointMarks.showFor(toolId);
    syncMarkerSprites();
}

bool SpaView::Check_Hidden_Points() {
    const int covered = hiddenPointMarks.coveredCount();
    engine::log("%d of %lu", covered, static_cast<unsigned long>(hiddenPointMarks.count()));
    return covered == hiddenPointMarks.count();
}

// ---- sub-tasks

void SpaView::setSubtask(int n) {
    subtaskDone[n] = 1;
}

void SpaView::completeSubtask(int n) {
    setSubtask(n);
    ParticleOnScreen(windowCentre());
}

void SpaView::ParticleOnScreen(engine::Vec2 point) {
    engine::AudioEngine::getInstance().playEffect("sparkleshort.mp3", false);
    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create("clean.plist")) {
        sparkle->setPosition(point);
        sparkle->setScale(POSX(), POSY());
        addChild(sparkle, z::sparkle);
    }
}

// Once every sub-task is done: the fanfare, the next button's pulse and the big effect. The
// flags are cleared, and the finished work stays finished, so it plays once a visit.
void SpaView::method_zoom_in_zoom_out() {
    for (int n = 1; n <= kSubtaskCount; ++n) {
        if (!subtaskDone[n])
            return;
    }
    engine::AudioEngine::getInstance().playEffect("PARTICLE 1.mp3", false);
    if (SpaSetting)
        SpaSetting->NextButtonEffect();
    if (engine::ParticleSystem* effect =
            engine::ParticleSystem::create("PhaseCompleteParticle.plist")) {
        effect->setScale(POSX(), POSY());
        effect->setPosition(designPoint(384, 512));
        addChild(effect, z::completionEffect);
    }
    for (unsigned char& flag : subtaskDone) flag = 0;
}

// ---- a finished mask

void SpaView::Mask_Done() {
    // 1. the whole face area of the texture, with the tool's own brush: an erasing tool shows
    //    its mask everywhere, a restoring one takes it away
    if (isPaintingTool(currentTool))
        revealMask.fill();
    // 2. the tool goes home; the stage 2 shower opens the eyes even with a slice on one
    switch (currentTool) {
        case kBubbleBrush:
            putBrushBack(PanelTool::bubbleBrush);
            openEyes();
            break;
        case kShower1:
            putShowerBack(PanelTool::shower1);
            openEyes();
            break;
        case kSnowBrush:
            putBrushBack(PanelTool::snowBrush);
            if (cucumbersOffTheEyes())
                openEyes();
            break;
        case kShower2:
            openEyes();
            putShowerBack(PanelTool::shower2);
            break;
        case kSpray:
            openEyes();
            putSprayBack();
            break;
        default:
            break;
    }
    // 3. the hand is empty
    currentTool = kNoTool;
}

// ---- the eye pads

void SpaView::Check_EyeMarkRemover_Complete() {
    if (eyePadTargets[0]->getRotation() != 1 || eyePadTargets[1]->getRotation() != 1)
        return;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPadSeconds),
         engine::CallFunc::create([this] { Check_EyeMarkRemover_Complete2(); })}));
    if (eyeDirt->isVisible()) {
        engine::log("Visible.....");
        completeSubtask(7);
    }
    eyeDirt->setVisible(false);
    park(eyeDirt, parked::eyeDirt);
    // a blink
    openEyes();
    eyeState->setVisible(false);
    eyeState->runAction(
        engine::Sequence::create({engine::DelayTime::create(kPadSeconds), engine::Show::create()}));
    engine::Sprite* icons[2] = {tool(PanelTool::eyePadIcon0), tool(PanelTool::eyePadIcon1)};
    const engine::Vec2 gone = parked::itemWashed.point;
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* pad = eyePads[i];
        if (pad->getNumberOfRunningActions() != 0)
            continue;
        pad->runAction(
            engine::Spawn::create({engine::FadeOut::create(kPadSeconds),
                                   engine::Sequence::create({engine::DelayTime::create(kPadSeconds),
                                                             engine::FadeTo::create(0, 255),
                                                             engine::Place::create(gone)})}));
        icons[i]->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kPadSeconds), engine::Show::create()}));
        eyePadTargets[i]->setRotation(0);
        pad->setLocalZOrder(z::itemInHand);
    }
}

void SpaView::Check_EyeMarkRemover_Complete2() {
    eyePads[0]->setTexture("SV_Panel_EyeMarkRemover_L_Use.png");
    eyePads[1]->setTexture("SV_Panel_EyeMarkRemover_R_Use.png");
}

// ---- the stage reset

void SpaView::Clear_Texture() {
    revealMask.clear();
}

// The stage has already changed. Progress survives; only the mask layer, the placed items and
// the targets start over.
void SpaView::ResetAllTools() {
    // 1-3. no mask layer by default; the nose dirt back among the face parts
    Clear_Texture();
    park(pickBrush, parked::pickBrush);
    revealMask.park();
    noseDirt->setLocalZOrder(z::face);
    // 4. the stages that paint take a fresh snapshot with their mask
    switch (stage) {
        case 1:
            revealMask.placeAtWindowCentre();
            takeSnapshot(bubbleMask);
            break;
        case 2:
            revealMask.placeAtWindowCentre();
            takeSnapshot(creamSnowMask);
            break;
        case 5:
            // drawn above the texture, so out of the snapshot
            noseDirt->setLocalZOrder(z::overFace);
            Reset_Hidden_Points(kStatelessTool);
            revealMask.placeAtWindowCentre();
            takeSnapshot(sprayMask);
            break;
        default:
            break;
    }
    // 5. eyes open
    openEyes();
    // 6-7. cucumbers and eye pads back on their plates, every target free
    resetPlacedItems();
}

void SpaView::resetPlacedItems() {
    engine::Sprite* cucumberIcons[2] = {tool(PanelTool::cucumberIcon0),
                                        tool(PanelTool::cucumberIcon1)};
    engine::Sprite* padIcons[2] = {tool(PanelTool::eyePadIcon0), tool(PanelTool::eyePadIcon1)};
    for (int i = 0; i < 2; ++i) {
        cucumberTargets[i]->setVisible(false);
        cucumberTargets[i]->setPosition(designPoint(kCucumberTargets[i].x, kCucumberTargets[i].y));
        cucumberTargets[i]->setOpacity(255);
        cucumberIcons[i]->setVisible(true);
        park(cucumbers[i], parked::itemAtReset);
        cucumberTargets[i]->setRotation(0);
        cucumbers[i]->setLocalZOrder(z::itemInHand);
    }
    for (int i = 0; i < 2; ++i) {
        eyePadTargets[i]->setVisible(false);
        eyePadTargets[i]->setPosition(designPoint(kEyePadTargets[i].x, kEyePadTargets[i].y));
        eyePadTargets[i]->setOpacity(255);
        padIcons[i]->setVisible(true);
        park(eyePads[i], parked::itemAtReset);
        eyePadTargets[i]->setRotation(0);
        eyePads[i]->setLocalZOrder(z::itemInHand);
    }
    eyePads[0]->setTexture("SV_Panel_EyeMarkRemover_L_Use.png");
    eyePads[1]->setTexture("SV_Panel_EyeMarkRemover_R_Use.png");
}
