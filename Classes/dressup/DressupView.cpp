#include "dressup/DressupView.h"

#include "dressup/gameConfigDressup2.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"

using namespace dressup;

namespace {

constexpr float kOpeningLineDelay = 0.7f;
constexpr int kButtonZ = 500;
constexpr int kHandZ = 100;
constexpr float kPulseTime = 0.5f;
constexpr float kPulseScale = 0.9f;

// The layer's squeeze on tall layouts, and the background's stretch back over the window.
constexpr float kLayerScaleY = 0.75f;
constexpr float kBackgroundScaleY = 1.6f;
constexpr float kPanelY = 100.0f;

// The princess, drawn in this order; each part scaled normally at its configured place.
struct PrincessPart {
    engine::Sprite* DressupView::*member;
    const char* picture;      // a plain name, or a format taking the make-up choice
    const char* positionKey;  // in "CharacterSetup"; null: `fixed`
    int* choice;              // the make-up choice the picture is numbered by, or null
    int z;
};

}  // namespace

DressupView* DressupView::create() {
    return engine::createNode<DressupView>();
}

// The wardrobe's form of the shared item sub panel: its own pictures, above the princess at
// z 500, no tags, and the first item's offset logged.
const ItemSubPanel::Style kSubPanelStyle = {"DV_SubPanel.png",
                                            "DV_SubPanel_PrevButton.png",
                                            "DV_SubPanel_NextButton.png",
                                            "SubPanelClose.png",
                                            kThumbPicture,
                                            500,
                                            false,
                                            true};
const ItemSubPanel::Reader kSubPanelReader = {
    &gameConfigDressup2::getSubPanelPosition, &gameConfigDressup2::getTotalObjectOfSubPanel,
    &gameConfigDressup2::getAtATimeVisibleObjectOfSubPanel};

DressupView::DressupView()
    : ActivityLayer(kDressUp),
      eyes(*this, kEyeLook),
      itemPanel(*this, panelReady, kSubPanelStyle, kSubPanelReader) {
    itemPanel.setHooks({[this](engine::Node* item) { subLabelAction(item); },
                        [this](int k) { itemBusy[k - 1] = false; }});
}

DressupView::~DressupView() = default;

engine::Sprite* DressupView::getBigImage(int category) const {
    return category >= 0 && category < totalCategories ? bigImages[category] : nullptr;
}

engine::MenuItemImage* DressupView::getCategoryButton(int category) const {
    return category >= 0 && category < totalCategories ? categoryButtons[category] : nullptr;
}

bool DressupView::init() {
    // 1. the layer, the back key and touches armed after 2.5 s, the screen reported
    // 2. the make-up chosen at the table is worn in the wardrobe
    if (!initActivity()) {
        return false;
    }
    DressupIteamDefault[0] = MakeupIteamDefault[0];
    Is_Eye_select = MakeupIteamDefault[1];
    Is_EyeLash_select = MakeupIteamDefault[4];
    Is_Lips_select = MakeupIteamDefault[2];
    Is_Blush_select = MakeupIteamDefault[3];
    Is_Shadow_select = MakeupIteamDefault[5];
    DressupIteamDefault[2] = MakeupIteamDefault[6];

    // 3. a fresh copy of the layout
    gameConfigDressup2::Initialize();
    panelReady = true;

    // 4. the room, and the opening request a moment after the scene opens
    addBackground("Dressup_Background.png");
    scheduleOnce(
        "instruction_Sound", [this](float) { instruction_Sound(); }, kOpeningLineDelay);

    // 5. the princess; 6.-8. the overlays and the category buttons
    addPrincess();
    addCategories();

    // 9. the eyes glance aside now and then
    eyes.startGlancing();

    // 10. the settings panel: no next button (the wardrobe is the last activity), the back
    // button out of play
    addSettingPanel(true, false);

    // 11.-12. done, and share waiting out of sight on the left
    addDoneAndShare();

    // 13. the items of the first category
    CreateSubPanel(0);

    // 14. tall layouts: the layer is squeezed about its centre; the background is stretched
    // back over the window
    engine::log("I5");
    setScaleY(kLayerScaleY);
    background->setScaleY(kBackgroundScaleY);
    DressupSetting->setPositionY(kPanelY);

    // 15. the level button, scaled normally
    addLevelButton({60, 1070});
    return true;
}

void DressupView::addPrincess() {
    const PrincessPart parts[] = {
        {&DressupView::shadow, "DV_CharacterShadow.png", nullptr, nullptr, 0},
        {&DressupView::leftEyeBack, "DV_EyeBackLeft.png", "LeftEyeBackPosition", nullptr, 0},
        {&DressupView::rightEyeBack, "DV_EyeBackRight.png", "RightEyeBackPosition", nullptr, 0},
        {&DressupView::rightEyeBall, kEyeBallPicture, "RightEyeBallPosition", &Is_Eye_select, 0},
        {&DressupView::leftEyeBall, kEyeBallPicture, "LeftEyeBallPosition", &Is_Eye_select, 0},
        {&DressupView::body, "DV_Character_Body.png", "CharacterPosition", nullptr, 0},
        {&DressupView::hand, "DV_Character_Hand.png", "CharacterHandPosition", nullptr, kHandZ},
        {&DressupView::eyeShadow, kEyeShadowPicture, "EyeShadowPosition", &Is_Shadow_select, 0},
        {&DressupView::eyeLashes, kEyeLashPicture, "EyeLashesPosition", &Is_EyeLash_select, 0},
        {&DressupView::lips, kLipPicture, "LipsPosition", &Is_Lips_select, 0},
        {&DressupView::blush, kBlushPicture, "BlushPosition", &Is_Blush_select, 0},
    };
    const engine::Vec2 shadowPoint = designPoint(397, 138);
    for (const PrincessPart& part : parts) {
        char name[64];
        const char* picture =
            part.choice ? formatName(name, sizeof name, part.picture, *part.choice) : part.picture;
        engine::Sprite* sprite = engine::Sprite::create(picture);
        sprite->setScale(POSX(), POSY());
        sprite->setPosition(part.positionKey
                                ? gameConfigDressup2::getCharacterObjectPosition(part.positionKey)
                                : shadowPoint);
        addChild(sprite, part.z);
        this->*part.member = sprite;
    }
    eyes.attach(leftEyeBall, rightEyeBall);
}

void DressupView::addCategories() {
    totalCategories = gameConfigDressup2::getTotalObjectOfMainPanel();
    if (totalCategories > kMaxCategories) {
        engine::log("DressUpConfig: %d categories, the wardrobe keeps the first %d",
                    totalCategories, kMaxCategories);
        totalCategories = kMaxCategories;
    }
    if (totalCategories < 0)
        totalCategories = 0;
    const float mean = POSM();
    for (int c = 0; c < totalCategories; c++) {
        char name[64];
        engine::Sprite* overlay = engine::Sprite::create(
            formatName(name, sizeof name, kBigPicture, c + 1, DressupIteamDefault[c]));
        overlay->setScale(POSX(), POSY());
        overlay->setPosition(gameConfigDressup2::getBigImagePositionOfSubPanel(c));
        addChild(overlay, 0);
        bigImages[c] = overlay;

        formatName(name, sizeof name, kButtonPicture, c + 1);
        engine::MenuItemImage* button = engine::MenuItemImage::create(
            name, name, [this](engine::Node* item) { MainPanelAction(item); });
        button->setTag(c);
        button->setScale(mean);
        engine::Menu* menu = engine::Menu::createWithArray({button});
        menu->setPosition(gameConfigDressup2::getButtonPositionOfSubPanel(c));
        addChild(menu, kButtonZ);
        categoryButtons[c] = button;
        categoryMenus[c] = menu;
    }
    // 7. the first button invites a tap
    if (totalCategories > 0) {
        categoryButtons[0]->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(kPulseTime, kPulseScale * mean),
                                      engine::ScaleTo::create(kPulseTime, mean)})));
    }
    // 8. the overlays' drawing order
    for (int c = 0; c < totalCategories; c++) {
        const int z = overlayZ(c);
        if (z != 0)
            bigImages[c]->setLocalZOrder(z);
    }
}

void DressupView::addDoneAndShare() {
    const float mean = POSM();
    doneButton = engine::MenuItemImage::create("done.png", "done.png",
                                               [this](engine::Node*) { DoneAction(); });
    doneButton->setScale(mean);
    doneMenu = engine::Menu::createWithArray({doneButton});
    doneMenu->setPosition(designPoint(150, 880));
    addChild(doneMenu, kButtonZ, kDoneMenuTag);
    // tall layouts
    doneMenu->setPosition(designPoint(150, 1070));

    shareButton = engine::MenuItemImage::create("Setting_share.png", "Setting_share.png",
                                                [this](engine::Node*) { ShareAction(); });
    shareButton->setScale(mean);
    shareMenu = engine::Menu::createWithArray({shareButton});
    shareMenu->setPosition(-50 * POSX(), I5_Height + 950 * POSY());
    addChild(shareMenu, kButtonZ);
    // Share answers only once this visit's picture is written.
    shareMenu->setTouchEnabled(false);
}

void DressupView::instruction_Sound() {
    engine::AudioEngine::getInstance().playEffect(kOpeningLine, false);
}

void DressupView::EnableOtherVocal() {
    voiceLocked = 0;
}

void DressupView::Eye_Rotate(engine::Vec2 point) {
    eyes.follow(point);
}

void DressupView::random_EyeAction() {
    eyes.glance();
}

// The layer's touches only move the eyes.
void DressupView::onTouchesBegan(const engine::TouchList& touches) {
    eyes.touchesBegan(touches);
}

void DressupView::onTouchesMoved(const engine::TouchList& touches) {
    eyes.touchesMoved(touches);
}

void DressupView::onTouchesEnded(const engine::TouchList& touches) {
    eyes.touchesEnded(touches);
}

// A finger the platform takes away ends like a lifted one: the eyes come back and glance again.
void DressupView::onTouchesCancelled(const engine::TouchList& touches) {
    onTouchesEnded(touches);
}
