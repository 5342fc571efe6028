// The make-up table's set-up: the princess in her own layer, her overlays, the panels, the
// settings panel and the level button.
#include "makeup/MakeUpView.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"

using namespace makeup;

namespace {

constexpr float kTouchDelay = 1.5f;
// The princess's layer, for tall layouts.
constexpr float kCharacterScaleX = 1.15f;
constexpr float kCharacterScaleY = 0.8f;
constexpr float kBackgroundLift = 44.0f;
constexpr engine::Vec2 kPanelAt{5, 81};
constexpr float kPanelSqueeze = 0.9f;
constexpr engine::Vec2 kLevelButtonAt{60, 960};
constexpr float kLevelButtonSqueeze = 0.8f;

const ItemSubPanel::Style kSubPanelStyle = {
    "MV_SubPanel.png",
    "MV_SubPanel_PrevButton.png",
    "MV_SubPanel_NextButton.png",
    "SubPanelClose.png",
    kThumbPicture,
    /*z=*/0,
    /*tagged=*/true,
    /*logFirstItemOffset=*/false,
};
const ItemSubPanel::Reader kSubPanelReader = {
    &gameConfigMakeup::getSubPanelPosition,
    &gameConfigMakeup::getTotalObjectOfSubPanel,
    &gameConfigMakeup::getAtATimeVisibleObjectOfSubPanel,
};

// One of the princess's parts: its picture, its place in "CharacterSetup".
struct Part {
    engine::Sprite* MakeUpView::*member;
    const char* picture;
    const char* positionKey;
};

}  // namespace

MakeUpView* MakeUpView::create() {
    return engine::createNode<MakeUpView>();
}

MakeUpView::MakeUpView()
    : ActivityLayer(kMakeUp),
      eyes(*this, kEyeLook),
      itemPanel(*this, panelReady, kSubPanelStyle, kSubPanelReader) {
    itemPanel.setHooks({[this](engine::Node* item) { subLabelAction(item); }, nullptr});
}

engine::Sprite* MakeUpView::getBigImage(int category) const {
    return category >= 0 && category < totalCategories ? bigImages[category] : nullptr;
}

engine::MenuItemImage* MakeUpView::getCategoryButton(int category) const {
    return category >= 0 && category < totalCategories ? categoryButtons[category] : nullptr;
}

engine::Menu* MakeUpView::getCategoryMenu(int category) const {
    return category >= 0 && category < totalCategories ? categoryMenus[category] : nullptr;
}

bool MakeUpView::init() {
    // 1.-4. the layer, the back key armed after 2.5 s, analytics, the activity's number
    if (!initActivity()) {
        return false;
    }
    // The hairdo and the piece chosen in the wardrobe show at the make-up table too.
    MakeupIteamDefault[0] = DressupIteamDefault[0];
    MakeupIteamDefault[6] = DressupIteamDefault[2];

    // 5. a fresh copy of the layout file
    gameConfigMakeup::Initialize();

    // 6. the background
    addBackground("MV_Bg_Ipad.png");

    // 7. the princess in her own layer, the eye balls under her picture
    addPrincess();

    // 8.-10. the overlays
    totalCategories = gameConfigMakeup::getTotalObjectOfMainPanel();
    visibleCategories = gameConfigMakeup::getAtATimeVisibleObjectOfMainPanel();
    if (totalCategories > kMaxCategories) {
        engine::log("MakeUpConfig has %d categories; the table shows the first %d", totalCategories,
                    kMaxCategories);
        totalCategories = kMaxCategories;
    }
    totalCategories = std::max(totalCategories, 0);
    addOverlays();

    // 11. touches for the eyes from 1.5 s; a glance every 12 s
    scheduleOnce(
        "touch_On", [this](float) { touch_On(); }, kTouchDelay);
    eyes.startGlancing();

    // 12.-13. the panels; the tap sound played while they were built is not heard
    CreateMainPanel();
    engine::AudioEngine::getInstance().stopAllEffects();

    // 14.-15. tall layouts: the background and the settings panel move up
    background->setPositionY(background->getPositionY() + kBackgroundLift);
    addSettingPanel(true, true);
    MakeupSetting->setPosition(kPanelAt);
    MakeupSetting->setScaleY(myscaleY * kPanelSqueeze);
    background->setPositionY(background->getPositionY() + I5_Height);

    // 16. the first category invites a tap; nothing is counted yet
    if (totalCategories > 0)
        ItemSubPanel::startWiggle(categoryButtons[0]);
    var_done_btn = 0;
    std::fill(std::begin(categoryFresh), std::end(categoryFresh), true);
    dressEyeBalls();

    // 17. the level button
    addLevelButton(kLevelButtonAt, kLevelButtonSqueeze);

    // 18. the completion watcher
    schedule(
        "method_zoom_in_zoom_out", [this](float) { method_zoom_in_zoom_out(); }, 0);
    return true;
}

void MakeUpView::addPrincess() {
    characterLayer = engine::Layer::create();
    addChild(characterLayer);
    characterLayer->setScaleY(kCharacterScaleY);
    characterLayer->setScaleX(kCharacterScaleX);
    static const Part kParts[] = {
        {&MakeUpView::eyeBack, "MV_character_eye_back.png", "EyeBackPosition"},
        {&MakeUpView::leftEyeBall, "MV_BigImage_EyeDefault.png", "LeftEyeBallPosition"},
        {&MakeUpView::rightEyeBall, "MV_BigImage_2_Iteam_1.png", "RightEyeBallPosition"},
        {&MakeUpView::character, "MV_Character.png", "CharacterPosition"},
    };
    for (const Part& part : kParts) {
        engine::Sprite* sprite = engine::Sprite::create(part.picture);
        sprite->setScale(POSX(), POSY());
        sprite->setPosition(gameConfigMakeup::getCharacterObjectPosition(part.positionKey));
        characterLayer->addChild(sprite, 0);
        this->*part.member = sprite;
    }
    eyes.attach(leftEyeBall, rightEyeBall);
}

void MakeUpView::addOverlays() {
    char picture[64];
    for (int c = 0; c < totalCategories; c++) {
        engine::Sprite* overlay = engine::Sprite::create(
            formatName(picture, sizeof picture, kOverlayPicture, c + 1, MakeupIteamDefault[c]));
        overlay->setScale(POSX(), POSY());
        overlay->setPosition(gameConfigMakeup::getBigImagePositionOfSubPanel(c));
        characterLayer->addChild(overlay, kOverlayBuildZ, kOverlayTag + c);
        bigImages[c] = overlay;
    }
    // The eye colour is never seen itself: the eye balls wear its picture.
    if (totalCategories > kEyeColourCategory)
        bigImages[kEyeColourCategory]->setScale(0.0f);
    for (int c = 0; c < totalCategories && c < kLookedCategories; c++)
        bigImages[c]->setLocalZOrder(overlayZ(c));
}

void MakeUpView::dressEyeBalls() {
    if (totalCategories <= kEyeColourCategory)
        return;
    engine::Sprite* eyeColour = bigImages[kEyeColourCategory];
    leftEyeBall->setTexture(eyeColour->getTexture());
    rightEyeBall->setTexture(eyeColour->getTexture());
}

void MakeUpView::touch_On() {
    setTouchEnabled(true);
}

void MakeUpView::Eye_Rotate(engine::Vec2 point) {
    eyes.follow(point);
}

void MakeUpView::random_EyeAction() {
    eyes.glance();
}

// The layer's touches only move the eyes.
void MakeUpView::onTouchesBegan(const engine::TouchList& touches) {
    eyes.touchesBegan(touches);
}

void MakeUpView::onTouchesMoved(const engine::TouchList& touches) {
    eyes.touchesMoved(touches);
}

void MakeUpView::onTouchesEnded(const engine::TouchList& touches) {
    eyes.touchesEnded(touches);
}

// A finger the platform takes away ends like a lifted one: the eyes come back and glance again.
void MakeUpView::onTouchesCancelled(const engine::TouchList& touches) {
    onTouchesEnded(touches);
}
