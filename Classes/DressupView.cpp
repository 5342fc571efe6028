#include "DressupView.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LevelScreen.h"
#include "ScreenScale.h"
#include "SettingPanel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

namespace {

constexpr float kKeybackDelay = 2.5f;
constexpr float kLevelFade = 1.5f;

}  // namespace

engine::Scene* DressupView::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (DressupView* layer = DressupView::create()) {
        scene->addChild(layer);
    }
    return scene;
}

DressupView* DressupView::create() {
    auto* layer = new DressupView();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The global must not outlive the panel; a newer visit that already set its own keeps it.
DressupView::~DressupView() {
    if (DressupSetting && DressupSetting->getParent() == this) {
        DressupSetting = nullptr;
    }
}

bool DressupView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("DressupView");
    // Until then the layer receives neither touches nor the back key.
    scheduleOnce(
        "EnableKeyback", [this](float) { EnableKeyback(); }, kKeybackDelay);
    GoogleAnalytics::sendScreen(AnalyticsScreen::DressupView);

    // The make-up chosen at the table is worn in the wardrobe.
    Which_Character = kDressUp;
    DressupIteamDefault[0] = MakeupIteamDefault[0];
    Is_Eye_select = MakeupIteamDefault[1];
    Is_EyeLash_select = MakeupIteamDefault[4];
    Is_Lips_select = MakeupIteamDefault[2];
    Is_Blush_select = MakeupIteamDefault[3];
    Is_Shadow_select = MakeupIteamDefault[5];
    DressupIteamDefault[2] = MakeupIteamDefault[6];

    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create("Dressup_Background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background, 0);

    // The wardrobe is the last activity: no next button, and the back button stays out of
    // play.
    DressupSetting = SettingPanel::create();
    addChild(DressupSetting, 5000);
    DressupSetting->setSettingPanel(true, false, 4);
    DressupSetting->getBackButton()->setVisible(false);
    DressupSetting->getBackButton()->setEnabled(false);
    DressupSetting->Hide_buttons();

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    engine::log("I5");
    setScaleY(0.75f);
    background->setScaleY(1.6f);
    DressupSetting->setPositionY(100);

    levelButton = engine::MenuItemImage::create(SettingPicture::Level, SettingPicture::Level,
                                                [this](engine::Node*) { method_level(); });
    levelButton->setScale(POSX(), POSY());
    levelButton->setTag(kSettingLevelTag);
    levelMenu = engine::Menu::createWithArray({levelButton});
    levelMenu->setPosition(60 * POSX(), 1070 * POSY());
    addChild(levelMenu, 1000);
    return true;
}

void DressupView::EnableKeyback() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void DressupView::method_level() {
    levelButton->setEnabled(false);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void DressupView::onBackKey() {
    engine::log("in keybackclicked");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(LevelScreen::scene());
}
