// What the player does at the make-up table: a category button opens its items; an item tap
// puts the item's overlay on the princess with a spoken line and a sparkle, or takes the choice
// back; the seventh category given a first item completes the table.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpView.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"

using namespace makeup;

namespace {

constexpr int kEffectZ = 5000;
// The wardrobe's categories that the make-up table shows too: make-up 0 and 6 are dress-up
// 0 and 2.
constexpr int kSharedHair = 0;
constexpr int kSharedPiece = 6;
constexpr int kWardrobeHair = 0;
constexpr int kWardrobePiece = 2;

void play(const char* clip) {
    engine::AudioEngine::getInstance().playEffect(clip, false);
}

}  // namespace

void MakeUpView::CreateSubPanel(int category) {
    itemPanel.CreateSubPanel(category);
}

void MakeUpView::mainLabelAction(engine::Node* item) {
    const int c = item->getTag() - kCategoryTag;
    // 1.-3.
    engine::log("Touch mili");
    MainPanelLabelPos = item->getParent()->getPosition();
    engine::log("MainPanelLabelPos : ccp(POSX*%2.0f,POSY*%2.0f)", MainPanelLabelPos.x,
                MainPanelLabelPos.y);
    play(kTapSound);

    // 4. the same category too is built anew, on its first page
    CreateSubPanel(c);

    // 5.-6. only the tapped button wiggles; a page change under way goes on
    for (int i = 0; i < totalCategories; i++) {
        ItemSubPanel::stopWiggle(categoryButtons[i]);
        categoryButtons[i]->setRotation(0);
    }
    ItemSubPanel::startWiggle(item);
}

void MakeUpView::subLabelAction(engine::Node* item) {
    const int k = item->getTag() - ItemSubPanel::kItemTag;
    const int c = itemPanel.currentCategory();
    // 1. only an item on the shown page, fully faded in
    engine::Menu* menu = itemPanel.itemMenu(k - 1);
    if (!menu || menu->getOpacity() != 255 || c < 0 || c >= totalCategories)
        return;

    // 2.-3.
    itemPanel.wiggleItem(item);

    char picture[64];
    engine::Sprite* overlay = bigImages[c];
    // 4. the current choice tapped again is taken back; the wardrobe keeps its copy
    if (k == MakeupIteamDefault[c]) {
        MakeupIteamDefault[c] = 0;
        overlay->setTexture(formatName(picture, sizeof picture, kOverlayPicture, c + 1, 0));
        play(kTapSound);
        dressEyeBalls();
        return;
    }

    // 5.1-5.3 choose item k
    MakeupIteamDefault[c] = k;
    overlay->setVisible(true);
    DressupIteamDefault[kWardrobeHair] = MakeupIteamDefault[kSharedHair];
    DressupIteamDefault[kWardrobePiece] = MakeupIteamDefault[kSharedPiece];
    overlay->setTexture(formatName(picture, sizeof picture, kOverlayPicture, c + 1, k));
    dressEyeBalls();

    // 5.4 a none item is stored but neither sparkles nor counts
    if (k == 1 && gameConfigMakeup::isNullAvailabel(c)) {
        play(kTapSound);
        overlay->setVisible(false);
        return;
    }

    // 5.5 the category's voice (numbered from 0) and a sparkle on the overlay
    play(formatName(picture, sizeof picture, kVoicePattern, c));
    toolParticle = engine::ParticleSystem::create(kSparkle);
    toolParticle->setScale(POSX(), POSY());
    toolParticle->setPosition(overlay->getPosition());
    characterLayer->addChild(toolParticle, kEffectZ);

    // 5.6 the category's first real item of this visit counts
    if (c < kCountedCategories && categoryFresh[c]) {
        categoryFresh[c] = false;
        var_done_btn++;
        engine::log("value of var_done_btn is =%d", var_done_btn);
        if (var_done_btn == kCategoriesToComplete)
            completionPending = true;
    }
}

// Every frame: the completion comes once, on the frame after the seventh category.
void MakeUpView::method_zoom_in_zoom_out() {
    engine::log("makeup schedular");
    if (var_done_btn != kCategoriesToComplete || !completionPending)
        return;
    completionPending = false;
    if (MakeupSetting)
        MakeupSetting->NextButtonEffect();
    // The overlay's place in the princess's layer, used unchanged in the scene layer.
    const int c = itemPanel.currentCategory();
    engine::Sprite* overlay = getBigImage(c);
    completeParticle = engine::ParticleSystem::create(kCompletionEffect);
    completeParticle->setScale(POSX(), POSY());
    completeParticle->setPosition(overlay ? overlay->getPosition()
                                          : gameConfigMakeup::getBigImagePositionOfSubPanel(c));
    addChild(completeParticle, kEffectZ);
    play(kCompletionSound);
}
