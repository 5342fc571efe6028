// The spa's picking and rubbing tools. The pimple remover squeezes the heads, the smoother
// clears the marks they leave, the plucker pulls stray eyebrow hairs; the steamer, the glow
// brush and the shiner brush are rubbed over the face until a counter runs out.
//
// Opacity doubles as a mark: a picking tool at 255 is ready, at 254 it has just picked and
// cools down for 0.15 s. A plucked hair is marked 254 as well, but counted by its own flag:
// its fade starts from 255 and writes that back on its first step.
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "shared/ScreenScale.h"
#include "spa/SpaView.h"

using namespace spa;

namespace {

constexpr float kTurnSeconds = 0.3f;
constexpr float kSteamerHomeSeconds = 0.1f;
constexpr float kCoolDownSeconds = 0.15f;
constexpr float kFallSeconds = 0.4f;
constexpr unsigned char kReady = 255;
constexpr unsigned char kCooling = 254;
// The start is a whole number of steps, 255 / 5 = 51, so a counter lowered by kRubStep lands on 0
// exactly. The move after that, the 52nd, is the one that finishes the job.
constexpr int kRubStart = 255;
constexpr int kRubStep = 5;
// Any value below 1 marks a used-up counter. It stays there until the tool is taken again and the
// counter is refilled.
constexpr int kRubSpent = -10;
constexpr float kTowelSoundInterval = 0.42f;

}  // namespace

void SpaView::takePickingTool(int id) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    switch (id) {
        case kPimpleRemover:
            hideShadow(PanelTool::pimpleRemover);
            pickBrush->setScale(POSM() * 0.05f);
            tool(PanelTool::pimpleRemover)->setTexture("SV_Panel_PimpleRemover_Use.png");
            tool(PanelTool::pimpleRemover)->runAction(engine::RotateTo::create(kTurnSeconds, 50));
            break;
        case kSmoother:
            hideShadow(PanelTool::smoother);
            tool(PanelTool::smoother)->setTexture("SV_PimpleSmoother_Use.png");
            tool(PanelTool::smoother)->runAction(engine::RotateTo::create(kTurnSeconds, 30));
            break;
        case kEyebrowRemover:
            hideShadow(PanelTool::eyebrowRemover);
            tool(PanelTool::eyebrowRemover)->setTexture("SV_Panel_EyebrowRemover_Use.png");
            tool(PanelTool::eyebrowRemover)->runAction(engine::RotateTo::create(kTurnSeconds, -50));
            break;
        case kSteamer:
            hideShadow(PanelTool::steamer);
            rubCounters[kSteamer] = kRubStart;
            stopSound(machineSoundId);
            machineSoundId = audio.playEffect("SV_steam_machine.mp3", true);
            break;
        case kGlowBrush:
        case kShinerBrush:
            rubCounters[id] = kRubStart;
            break;
        default:
            break;
    }
}

// A small jab, from where the tool is now.
void SpaView::poke(engine::Sprite* picker) {
    // Both targets are worked out from this one position: at scale 1 a tool at (300, 400) goes to
    // (310, 390), then (290, 410). It doesn't return to the start; the next accepted move places
    // it from the finger again.
    const engine::Vec2 p = picker->getPosition();
    picker->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.1f, {p.x + 10 * POSX(), p.y - 10 * POSY()}),
         engine::MoveTo::create(0.1f, {p.x - 10 * POSX(), p.y + 10 * POSY()})}));
}

// Ends the cooling mark by a delay and then a fade of zero length back to 255. The picking moves
// have no other way to restore it, so stopping the tool's actions early would leave it refusing
// every move.
void SpaView::coolDown(engine::Sprite* picker) {
    picker->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kCoolDownSeconds), engine::FadeTo::create(0, kReady)}));
}

// Several heads under the tip in one move are all squeezed, with one sound; what remains is
// counted after the loop, so the last two taken together still finish the pimples.
void SpaView::movePimpleRemover() {
    engine::Sprite* remover = tool(PanelTool::pimpleRemover);
    if (remover->getOpacity() != kReady)
        return;
    pickBrush->setPosition(touchPoint.x - 110 * POSX(), touchPoint.y + 185 * POSY());
    remover->setPosition(touchPoint.x - 50 * POSX(), touchPoint.y + 100 * POSY());
    bool squeezed = false;
    for (int k = 0; k < pimpleCount; ++k) {
        engine::Sprite* head = pimpleHeads[k];
        if (!pickBrush->getBoundingBox().intersectsRect(head->getBoundingBox()))
            continue;
        park(head, parked::pimple);
        head->setVisible(false);
        poke(remover);
        if (remover->getOpacity() == kReady) {
            remover->setOpacity(kCooling);
            engine::AudioEngine::getInstance().playEffect("SV_pimple_remove.mp3", false);
            squeezed = true;
        }
        coolDown(remover);
    }
    if (!squeezed)
        return;
    int hidden = 0;
    for (int k = 0; k < pimpleCount; ++k) hidden += pimpleHeads[k]->isVisible() ? 0 : 1;
    if (hidden == pimpleCount)
        completeSubtask(6);
}

// A mark can be smoothed only once its head was squeezed.
void SpaView::moveSmoother() {
    engine::Sprite* smoother = tool(PanelTool::smoother);
    if (smoother->getOpacity() != kReady)
        return;
    smoother->setPosition(touchPoint.x - 80 * POSX(), touchPoint.y + 70 * POSY());
    pickBrush->setPosition(touchPoint.x - 120 * POSX(), touchPoint.y + 95 * POSY());
    bool smoothed = false;
    for (int k = 0; k < pimpleCount; ++k) {
        engine::Sprite* base = pimpleBases[k];
        if (!pickBrush->getBoundingBox().intersectsRect(base->getBoundingBox()) ||
            pimpleHeads[k]->isVisible())
            continue;
        park(base, parked::pimple);
        base->setVisible(false);
        poke(smoother);
        if (smoother->getOpacity() == kReady) {
            smoother->setOpacity(kCooling);
            engine::AudioEngine::getInstance().playEffect("SV_pimple_remove.mp3", false);
            smoothed = true;
        }
        coolDown(smoother);
    }
    if (!smoothed)
        return;
    int hidden = 0;
    for (int k = 0; k < pimpleCount; ++k) hidden += pimpleBases[k]->isVisible() ? 0 : 1;
    if (hidden == pimpleCount)
        completeSubtask(5);
}

// A plucked hair falls, fades and turns away, and is parked at opacity 0.
void SpaView::movePlucker() {
    tool(PanelTool::eyebrowRemover)
        ->setPosition(touchPoint.x + 20 * POSX(), touchPoint.y + 70 * POSY());
    pickBrush->setPosition(touchPoint.x + 73 * POSX(), touchPoint.y + 135 * POSY());
    for (int l = 0; l < eyebrowHairCount; ++l) {
        engine::Sprite* hair = eyebrowHairs[l];
        if (!pickBrush->getBoundingBox().intersectsRect(hair->getBoundingBox()) ||
            hair->getNumberOfRunningActions() != 0)
            continue;
        const engine::Vec2 p = hair->getPosition();
        hair->runAction(engine::Spawn::create(
            {engine::Sequence::create(
                 {engine::MoveTo::create(kFallSeconds, {p.x, p.y - 100 * POSY()}),
                  engine::Place::create(parked::eyebrowHair.point)}),
             engine::FadeOut::create(kFallSeconds),
             engine::RotateTo::create(kFallSeconds, static_cast<float>(engine::randomInt(360)))}));
        if (eyebrowPlucked[l])
            continue;
        eyebrowPlucked[l] = true;
        ++eyebrowPluckedCount;
        hair->setOpacity(kCooling);
        engine::AudioEngine::getInstance().playEffect("SV_plucker.mp3", false);
        if (eyebrowPluckedCount == eyebrowHairCount)
            completeSubtask(8);
    }
}

// Rubs count only over the face; the counter starts again at 255 each time the tool is taken.
void SpaView::moveSteamer() {
    engine::Sprite* steamer = tool(PanelTool::steamer);
    steamer->setTexture("SV_Panel_Steamer_Use.png");
    steamer->setPosition(touchPoint.x, touchPoint.y + 50 * POSY());
    steamParticle->setPosition(touchPoint.x, touchPoint.y + 100 * POSY());
    // The steamer's own position is tested, 50 design units above the finger, so steaming the chin
    // needs a lower touch.
    if (!isOverFace(steamer->getPosition()))
        return;
    // Each move over the face takes 5 off: 255 reaches 0 after 51 moves, and the next one falls
    // through to the finish.
    if (rubCounters[kSteamer] > 0) {
        rubCounters[kSteamer] -= kRubStep;
        return;
    }
    rubCounters[kSteamer] = kRubSpent;
    // Taking the steamer again refills the counter, so this point can be reached more than once;
    // toolDone lets only the first time complete the sub-task.
    if (!toolDone[kSteamer]) {
        toolDone[kSteamer] = 1;
        completeSubtask(10);
        dotDirt->setVisible(false);
    }
}

// The glow fades the second dot layer while the brush covers its centre; the fade carries
// over from one stroke to the next.
void SpaView::moveGlowBrush() {
    engine::Sprite* brush = tool(PanelTool::glowBrush);
    brush->setPosition(touchPoint.x, touchPoint.y + 20 * POSY());
    glowParticle->setPosition(touchPoint.x, touchPoint.y + 20 * POSY());
    if (isOverFace(brush->getPosition()))
        playBrushSound("SV_towel_drag.mp3", kTowelSoundInterval);
    if (!brush->getBoundingBox().containsPoint(dotDirt2->getPosition()))
        return;
    if (dotDirt2->getOpacity() != 0) {
        // The opacity must stay a multiple of 5 to meet 0 exactly. From 3, the subtraction would
        // give -2, which the cast turns into 254, and the fade would start over.
        dotDirt2->setOpacity(static_cast<unsigned char>(dotDirt2->getOpacity() - kRubStep));
        return;
    }
    // Moving the layer away also takes its centre from under the brush, so the finish isn't
    // repeated on the next move.
    park(dotDirt2, parked::dotDirt2);
    completeSubtask(12);
}

void SpaView::moveShinerBrush() {
    engine::Sprite* brush = tool(PanelTool::shinerBrush);
    brush->setPosition(touchPoint.x - 40 * POSX(), touchPoint.y + 40 * POSY());
    shineParticle->setPosition(touchPoint.x - 80 * POSX(), touchPoint.y + 50 * POSY());
    if (isOverFace(brush->getPosition()))
        playBrushSound("SV_towel_drag.mp3", kTowelSoundInterval);
    // Progress is measured at the shine, 40 design units left of the brush and 10 above it, while
    // the sound above follows the brush. Near the edge of the face one can run without the other.
    if (!isOverFace(shineParticle->getPosition()))
        return;
    // The counter is tested before it is lowered, so here too 51 moves bring 255 to 0 and the 52nd
    // completes the sub-task.
    if (rubCounters[kShinerBrush] < 1) {
        rubCounters[kShinerBrush] = kRubSpent;
        if (!toolDone[kShinerBrush]) {
            toolDone[kShinerBrush] = 1;
            completeSubtask(13);
        }
        return;
    }
    rubCounters[kShinerBrush] -= kRubStep;
}

// A picking tool back on its panel in `picture`, turned back to `angle`; the brush at its tip
// parked at `brushPlace`.
void SpaView::putPickerBack(PanelTool picker, const char* picture, float angle,
                            ParkedPlace brushPlace) {
    park(pickBrush, brushPlace);
    engine::Sprite* sprite = tool(picker);
    sendHome(sprite, kHomeSeconds);
    sprite->setTexture(picture);
    sprite->runAction(engine::RotateTo::create(kTurnSeconds, angle));
}

void SpaView::releasePimpleRemover() {
    giveBackPanel();
    putPickerBack(PanelTool::pimpleRemover, "SV_Panel_PimpleRemover_Use.png", 20,
                  parked::pickBrushPimples);
}

void SpaView::releaseSmoother() {
    giveBackPanel();
    putPickerBack(PanelTool::smoother, "SV_PimpleSmoother_Use.png", 0, parked::pickBrushPimples);
}

void SpaView::releasePlucker() {
    giveBackPanel();
    putPickerBack(PanelTool::eyebrowRemover, "SV_Panel_EyebrowRemover_Use.png", 0,
                  parked::pickBrush);
}

void SpaView::releaseSteamer() {
    giveBackPanel();
    tool(PanelTool::steamer)->setTexture("SV_Panel_Steamer.png");
    sendHome(tool(PanelTool::steamer), kSteamerHomeSeconds);
    park(steamParticle, parked::particleAtStart);
    stopSound(machineSoundId);
}

void SpaView::releaseGlowBrush() {
    giveBackPanel();
    putBrushBack(PanelTool::glowBrush);
    park(glowParticle, parked::rubParticle);
}

void SpaView::releaseShinerBrush() {
    giveBackPanel();
    putBrushBack(PanelTool::shinerBrush);
    park(shineParticle, parked::rubParticle);
}
