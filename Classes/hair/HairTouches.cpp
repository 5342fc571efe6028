// The salon's interaction loop: touches pick tools and bottles on the panel, page it with the
// arrows and feed the tool in hand with the moving finger; the hint hand and the princess's
// face reactions.

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalon.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "shared/TouchPoint.h"

using engine::Vec2;
using namespace hair;

namespace {

constexpr const char* kTapSound = "HV_tap button.mp3";
constexpr float kArrowPulse = 0.15f;
constexpr float kCapSeconds = 0.1f;
constexpr float kHintBlinkSeconds = 0.8f;
constexpr float kHintSlideSeconds = 1.0f;
constexpr int kHintZ = 6011;
constexpr float kFaceSeconds = 1.0f;

const Vec2 kLiftedAnchor{0.5f, 0.3f};

struct Face {
    const char* eyebrows;
    const char* lips;
};
constexpr Face kNormalFace{"HV_Eyebrow_Normal.png", "HV_Lips_Normal.png"};
constexpr Face kHappyFace{"HV_Eyebrow_Happy.png", "HV_Lips_Happy.png"};
constexpr Face kAngryFace{"HV_Eyebrow_Angry.png", "HV_Lips_Angry.png"};
// the sad face borrows the angry lips
constexpr Face kSadFace{"HV_Eyebrow_Sad.png", "HV_Lips_Angry.png"};

}  // namespace

void HairSalon::setSettingsVisible(bool visible) {
    if (HairSalonSetting) {
        if (visible)
            HairSalonSetting->ShowSettingPanel();
        else
            HairSalonSetting->HideSettingPanel();
    }
    levelMenu->setVisible(visible);
}

void HairSalon::onTouchesBegan(const engine::TouchList& touches) {
    if (trackedTouch >= 0)
        return;  // a second finger while the first is down: the salon follows one
    const engine::Touch* touch = followedTouch(touches, -1);
    if (!touch)
        return;
    trackedTouch = touch->id;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    touchPoint = p;
    // 1. where the touch began
    touchBegin = p;
    lastProcessed = p;
    // 2. the dryer flutters the hair from the first moment
    if (activeTool_ == Tool::Dryer) {
        setSettingsVisible(false);
        startDryerFlutter();
    }
    // 3. the comb's brush under the finger
    if (activeTool_ == Tool::Comb) {
        setSettingsVisible(false);
        brushMarker->setPosition(p);
    }
    // 4. a tool in hand: the panel hides and the tool's sound is armed
    if (activeTool_ != Tool::None) {
        setSettingsVisible(false);
        soundArmed = true;
    }
}

void HairSalon::onTouchesMoved(const engine::TouchList& touches) {
    const engine::Touch* touch = followedTouch(touches, trackedTouch);
    if (!touch || trackedTouch < 0)
        return;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    touchPoint = p;
    // 1. a step every 10 points
    if (!movedEnough(lastProcessed, p))
        return;
    lastProcessed = p;
    // 2. the tool in hand works at the finger; its sound starts with the touch's first step
    if (const ToolSlot* row = toolRow(activeTool_)) {
        setSettingsVisible(false);
        if (activeTool_ == Tool::Dryer) {
            dryerAir->setPosition(p);
            // the air blows along the second front strand; without one it keeps its rotation
            if (frontCount_ > 1)
                dryerAir->setRotation(FrontHair[1]->getRotation());
        }
        (this->*(row->step))(p);
        toolUsed = true;
        if (soundArmed) {
            engine::AudioEngine::getInstance().playEffect(row->sound, true);
            soundArmed = false;
        }
    }
    // 3. once the player works, the hint stops
    if (toolUsed) {
        setSettingsVisible(false);
        hintFlag = false;
        hintHand->stopAllActions();
        hintHand->setPosition(parked::kHintHand);
        hintHand->setVisible(false);
    }
}

void HairSalon::onTouchesEnded(const engine::TouchList& touches) {
    const engine::Touch* touch = followedTouch(touches, trackedTouch);
    if (!touch || trackedTouch < 0)
        return;
    trackedTouch = -1;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    touchPoint = p;
    // 1.-3. the panel comes back, the sound is disarmed, the flutter and any sway end
    endTool();
    engine::log("ccp(%0.2f*POSX, %0.2f*POSY);", p.x, p.y);
    for (int i = 0; i < backCount_; ++i) BackHair[i]->stopAllActions();
    for (int i = 0; i < frontCount_; ++i) FrontHair[i]->stopAllActions();
    // 4.-5. a tap on an arrow, a tool or a bottle
    if (tryPanelTap(p)) {
        Check_Shadow();
        return;
    }
    // 6. anywhere else: the followers go away and the tool is ready for the next drag
    readyForNextDrag();
    engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", p.x, p.y);
}

// The platform took the touch away: the tool ends as if the finger had lifted off the panel,
// and nothing is picked.
void HairSalon::onTouchesCancelled(const engine::TouchList& touches) {
    const engine::Touch* touch = followedTouch(touches, trackedTouch);
    if (!touch || trackedTouch < 0)
        return;
    trackedTouch = -1;
    endTool();
    for (int i = 0; i < backCount_; ++i) BackHair[i]->stopAllActions();
    for (int i = 0; i < frontCount_; ++i) FrontHair[i]->stopAllActions();
    readyForNextDrag();
}

// The followers parked, the sound armed again and the settings shown: nothing is in hand.
void HairSalon::readyForNextDrag() {
    parkFollowers();
    toolUsed = false;
    setSettingsVisible(true);
    soundArmed = true;
    engine::AudioEngine::getInstance().stopAllEffects();
    brushMarker->setScale(POSM());
    brushMarker->setPosition(parked::kBrushMarker);
}

void HairSalon::endTool() {
    setSettingsVisible(true);
    soundArmed = false;
}

bool HairSalon::tappable(const engine::Node* node, Vec2 p) const {
    return node->getBoundingBox().containsPoint(p) && node->getNumberOfRunningActions() == 0 &&
           node->isVisible() && !toolUsed;
}

bool HairSalon::tryPanelTap(Vec2 p) {
    if (tappable(nextArrow, p) && page_ <= kPageCount - 1) {
        enterPage(page_ + 1, true);
        return true;
    }
    if (tappable(prevArrow, p) && page_ > 1) {
        enterPage(page_ - 1, false);
        return true;
    }
    for (int slot = 1; slot <= kToolSlotCount; ++slot) {
        if (tappable(tools[slot - 1], p)) {
            selectSlot(slot);
            return true;
        }
    }
    for (int k = 1; k <= kBottleCount; ++k) {
        if (tappable(bottles[k - 1].liquid, p)) {
            selectBottle(k);
            return true;
        }
    }
    return false;
}

void HairSalon::wobble(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(1.0f, -10.0f), engine::RotateTo::create(1.0f, 10.0f)})));
}

void HairSalon::selectSlot(int slot) {
    // 1. everything back, a tap
    ResetAllFlag();
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
    // 2. the tool in hand
    const ToolSlot& row = kToolSlots[slot - 1];
    activeTool_ = row.tool;
    // 3. it wobbles, lifted a point, its shadow gone
    engine::Sprite* tool = tools[slot - 1];
    const Vec2 at = tool->getPosition();
    wobble(tool);
    tool->runAction(engine::MoveTo::create(0.3f, {at.x, at.y + POSY()}));
    tool->setRotation(0);
    toolShadows[slot - 1]->setVisible(false);
    // 4. the shower rises higher (the later move wins); the others show lifted by their anchor
    if (row.tool == Tool::Shower)
        tool->runAction(engine::MoveTo::create(0.3f, {at.x, at.y + POSY() * 35}));
    else
        tool->setAnchorPoint(kLiftedAnchor);
}

void HairSalon::popCap(int bottle) {
    engine::Sprite* cap = bottles[bottle - 1].cap;
    const Vec2 at = cap->getPosition();
    cap->runAction(engine::Spawn::create(
        {engine::MoveTo::create(kCapSeconds, {at.x - POSX() * 50, at.y + POSY() * 30}),
         engine::RotateTo::create(kCapSeconds, -75)}));
}

void HairSalon::selectBottle(int bottle) {
    BottleSprites& b = bottles[bottle - 1];
    // 1. everything back, a tap
    ResetAllFlag();
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
    // 2. the cap pops off; 3. the bottle wobbles
    popCap(bottle);
    wobble(b.glass);
    wobble(b.liquid);
    // 4. the spray in hand, in the bottle's colour
    activeTool_ = Tool::ColorSpray;
    currentColour_ = b.liquid->getColor();
    // 5. upright and lifted, its shadow gone
    b.glass->setRotation(0);
    b.liquid->setRotation(0);
    b.glass->setAnchorPoint(kLiftedAnchor);
    b.liquid->setAnchorPoint(kLiftedAnchor);
    b.shadow->setVisible(false);
}

void HairSalon::pickPageFirst(int page) {
    const PageEntry first = firstOfPage(page);
    if (first.slot) {
        engine::Sprite* tool = tools[first.slot - 1];
        activeTool_ = kToolSlots[first.slot - 1].tool;
        wobble(tool);
        tool->runAction(
            engine::MoveTo::create(0.3f, {tool->getPositionX(), tool->getPositionY() + POSY()}));
        tool->setAnchorPoint(kLiftedAnchor);
        return;
    }
    if (!first.bottle)
        return;
    BottleSprites& b = bottles[first.bottle - 1];
    activeTool_ = Tool::ColorSpray;
    popCap(first.bottle);
    for (engine::Sprite* layer : {b.glass, b.liquid}) {
        wobble(layer);
        layer->runAction(
            engine::MoveTo::create(0.3f, {layer->getPositionX(), layer->getPositionY() + POSY()}));
        layer->setAnchorPoint(kLiftedAnchor);
    }
    currentColour_ = b.liquid->getColor();
}

void HairSalon::showPage(int page, bool visible) {
    if (page >= kFirstBottlePage) {
        for (int k = 1; k <= kBottleCount; ++k) {
            if (bottlePage(k) != page)
                continue;
            bottles[k - 1].glass->setVisible(visible);
            bottles[k - 1].liquid->setVisible(visible);
            bottles[k - 1].cap->setVisible(visible);
        }
        return;
    }
    for (int i = 0; i < kToolSlotCount; ++i) {
        if (kToolSlots[i].page == page)
            tools[i]->setVisible(visible);
    }
}

void HairSalon::removeAllBubblesAndDrops() {
    bubbleBatch->removeAllChildren(true);
    dropBatch->removeAllChildren(true);
}

void HairSalon::enterPage(int page, bool forward) {
    // 1. everything back, a tap, the bubbles and drops rinsed off
    ResetAllFlag();
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
    removeAllBubblesAndDrops();
    // 2. the arrow pulses; the other one shows
    engine::Sprite* arrow = forward ? nextArrow : prevArrow;
    arrow->runAction(engine::Sequence::create({engine::ScaleTo::create(kArrowPulse, 0.9f * POSM()),
                                               engine::ScaleTo::create(kArrowPulse, POSM())}));
    (forward ? prevArrow : nextArrow)->setVisible(true);
    // 3. the new page in place of the old, with its first tool in hand
    showPage(page_, false);
    page_ = page;
    showPage(page_, true);
    if (page_ == kPageCount)
        nextArrow->setVisible(false);
    if (page_ == 1)
        prevArrow->setVisible(false);
    pickPageFirst(page_);
}

void HairSalon::ShowHint() {
    if (!hintFlag)
        return;
    hintHand->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.001f, designPoint(152, 499)), engine::Show::create(),
         engine::Blink::create(kHintBlinkSeconds, 3),
         engine::CallFunc::create([this] { ParticleOnHint(); }),
         engine::MoveTo::create(kHintSlideSeconds, designPoint(639, 672)),
         engine::CallFunc::create([this] { ParticleOnHint(); }), engine::Hide::create()}));
}

void HairSalon::ParticleOnHint() {
    engine::ParticleSystem* tap = engine::ParticleSystem::create("TapPartical.plist");
    tap->setPosition(hintHand->getPositionX(), hintHand->getPositionY() + POSY() * 50);
    tap->setScale(POSX(), POSY());
    addChild(tap, kHintZ);
}

void HairSalon::Random_Animation() {
    switch (engine::randomInt(10)) {
        case 0:
            Happy_Animation();
            break;
        case 1:
            Angry_Animation();
            break;
        case 2:
            Sad_Animation();
            break;
        default:
            break;
    }
}

void HairSalon::showFace(const char* eyebrowPicture, const char* lipsPicture) {
    eyebrows->setTexture(eyebrowPicture);
    lips->setTexture(lipsPicture);
}

// A face for a second, then back to normal (a newer face replaces the wait).
void HairSalon::pullFace(const char* eyebrowPicture, const char* lipsPicture) {
    showFace(eyebrowPicture, lipsPicture);
    stopAllActions();
    runAction(engine::Sequence::create({engine::DelayTime::create(kFaceSeconds),
                                        engine::CallFunc::create([this] { Normal_Animation(); })}));
}

void HairSalon::Happy_Animation() {
    pullFace(kHappyFace.eyebrows, kHappyFace.lips);
}

void HairSalon::Angry_Animation() {
    pullFace(kAngryFace.eyebrows, kAngryFace.lips);
}

void HairSalon::Sad_Animation() {
    pullFace(kSadFace.eyebrows, kSadFace.lips);
}

void HairSalon::Normal_Animation() {
    showFace(kNormalFace.eyebrows, kNormalFace.lips);
}
