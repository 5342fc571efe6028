// What the player does in the wardrobe: a category button prompts and opens its items; an
// item tap sends a small copy flying onto the princess, where it becomes the category's
// overlay; the last category's first item invites the player to finish.
#include "dressup/DressupView.h"
#include "dressup/gameConfigDressup2.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"

using namespace dressup;

namespace {

constexpr float kVoiceLock = 3.0f;
constexpr float kPulseTime = 0.5f;
constexpr float kPulseScale = 0.9f;
constexpr float kFlightTime = 0.5f;
constexpr int kFlightZ = 500;
constexpr int kSparkleZ = 5000;
constexpr float kInvitationPulseTime = 0.2f;
constexpr float kInvitationPulseScale = 1.1f;
constexpr int kInvitationZ = 9990;

engine::Action* pulse(float time, float low, float high) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(time, low), engine::ScaleTo::create(time, high)}));
}

void play(const char* clip) {
    if (clip)
        engine::AudioEngine::getInstance().playEffect(clip, false);
}

}  // namespace

void DressupView::MainPanelAction(engine::Node* item) {
    const int c = item->getTag();
    const float mean = POSM();
    // 1. a pulsing button stops at whatever scale it has
    for (int i = 0; i < totalCategories; i++) categoryButtons[i]->stopAllActions();

    // 2. a prompt, at most one every 3 s; the lock holds even when the draw says nothing
    if (voiceLocked == 0) {
        play(promptFor(c, freshDraw()));
        voiceLocked = 1;
        scheduleOnce(
            "EnableOtherVocal", [this](float) { EnableOtherVocal(); }, kVoiceLock);
    }

    // 3. the category button pulses
    item->runAction(pulse(kPulseTime, kPulseScale * mean, mean));

    // 4. the category's sub panel, with the tap sound
    engine::log("Tag : %d", c);
    CreateSubPanel(c);
    play(kTapSound);
}

void DressupView::subLabelAction(engine::Node* item) {
    const int k = item->getTag() - ItemSubPanel::kItemTag;
    const int c = itemPanel.currentCategory();
    const int slot = k - 1;
    // 1. only a shown, settled item that is not being handled
    if (slot < 0 || slot >= itemPanel.itemCount())
        return;
    if (itemPanel.itemMenu(slot)->getOpacity() != 255 || itemBusy[slot])
        return;
    itemBusy[slot] = true;

    // 2. only the tapped item wiggles; a page change under way goes on
    itemPanel.wiggleItem(item);
    engine::log("whichThumb ==> %d", k);

    // A category the wardrobe has no overlay for (its label without a category count) takes
    // nothing on.
    if (c < 0 || c >= totalCategories) {
        itemBusy[slot] = false;
        return;
    }

    char name[64];
    // 3. the current choice tapped again: taken back
    if (k == DressupIteamDefault[c]) {
        DressupIteamDefault[c] = 0;
        play(kTapSound);
        bigImages[c]->setTexture(formatName(name, sizeof name, kBigPicture, c + 1, 0));
        itemBusy[slot] = false;
        return;
    }

    // 4. the none item takes the overlay off; it stays answering for the next tap
    if (gameConfigDressup2::isNullAvailabel(c) && k == 1) {
        play(kTapSound);
        bigImages[c]->setVisible(false);
        itemBusy[slot] = false;
        return;
    }

    // 5. one flight a category at a time
    if (isFlightUnderWay(c)) {
        itemBusy[slot] = false;
        return;
    }

    // 6. the last category's first real item invites the player to finish
    categoryChosen[c] = true;
    bool allChosen = totalCategories > 0;
    for (int i = 0; i < totalCategories; i++) allChosen = allChosen && categoryChosen[i];
    if (allChosen && !doneShown)
        inviteToFinish();

    // 7. a compliment
    Appriciation();

    // 8. a small copy flies from the thumbnail onto the princess
    engine::Menu* menu = itemPanel.itemMenu(slot);
    const engine::Vec2 start =
        convertToNodeSpace(menu->getParent()->convertToWorldSpace(menu->getPosition()));
    engine::Sprite* copy =
        engine::Sprite::create(formatName(name, sizeof name, kBigPicture, c + 1, k));
    copy->setPosition(start);
    copy->setScale(POSX() / 2, POSY() / 2);
    addChild(copy, kFlightZ, kFlyingCopyTag + c);
    copy->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(kFlightTime, bigImages[c]->getPosition()),
                                engine::ScaleTo::create(kFlightTime, POSX(), POSY())}),
         engine::Hide::create(),
         engine::CallFuncN::create([this, k](engine::Node* node) { SetImage(node, k); })}));
}

bool DressupView::isFlightUnderWay(int category) const {
    for (engine::Node* child : getChildren()) {
        if (child->getTag() == kFlyingCopyTag + category && child->getNumberOfRunningActions() > 0)
            return true;
    }
    return false;
}

void DressupView::inviteToFinish() {
    doneShown = true;
    const float mean = POSM();
    doneButton->runAction(pulse(kInvitationPulseTime, kInvitationPulseScale * mean, mean));
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kInvitationSparkle)) {
        sparkle->setScale(POSX(), POSY());
        sparkle->setPosition(win.width / 2, win.height / 2);
        addChild(sparkle, kInvitationZ);
        sparkle->resetSystem();
    }
    play(kInvitationSound);
}

void DressupView::SetImage(engine::Node* node, int k) {
    const int c = node->getTag() - kFlyingCopyTag;
    // 1. the choice in the log; its thumbnail takes taps again
    engine::log("W_thumb : %d", k);
    engine::log("W_panel : %d", c + 1);
    if (k >= 1 && k <= ItemSubPanel::kMaxItems)
        itemBusy[k - 1] = false;
    // The copy has done its work; the overlay takes its place.
    node->removeFromParent();
    if (c < 0 || c >= totalCategories)
        return;

    // 2. the dress-up numbers its category clips from 1
    char name[64];
    play(formatName(name, sizeof name, kCategorySound, c + 1));

    // 3. the chosen item's big picture on the princess
    bigImages[c]->setVisible(true);
    bigImages[c]->setTexture(formatName(name, sizeof name, kBigPicture, c + 1, k));

    // 4. the choice, and the make-up's copies of the pieces the two activities share
    DressupIteamDefault[c] = k;
    MakeupIteamDefault[0] = DressupIteamDefault[0];
    MakeupIteamDefault[6] = DressupIteamDefault[2];

    // 5. on the overlay that just received the item
    sparkleOn(c);
}

void DressupView::sparkleOn(int category) {
    toolParticle = engine::ParticleSystem::create(kSparkle);
    if (!toolParticle)
        return;
    toolParticle->setScale(POSX(), POSY());
    toolParticle->setPosition(bigImages[category]->getPosition());
    addChild(toolParticle, kSparkleZ);
}

void DressupView::Appriciation() {
    play(complimentFor(freshDraw()));
}

void DressupView::CreateSubPanel(int category) {
    engine::log("which object to touch %d", category);
    itemPanel.CreateSubPanel(category);
}
