#include "MakeUpView.h"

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

engine::Scene* MakeUpView::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (MakeUpView* layer = MakeUpView::create()) {
        scene->addChild(layer);
    }
    return scene;
}

MakeUpView* MakeUpView::create() {
    auto* layer = new MakeUpView();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The global must not outlive the panel; a newer visit that already set its own keeps it.
MakeUpView::~MakeUpView() {
    if (MakeupSetting && MakeupSetting->getParent() == this) {
        MakeupSetting = nullptr;
    }
}

bool MakeUpView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("MakeUpView");
    // Until then the layer receives neither touches nor the back key.
    scheduleOnce(
        "EnableKeyback", [this](float) { EnableKeyback(); }, kKeybackDelay);
    GoogleAnalytics::sendScreen(AnalyticsScreen::MakeUpView);

    // The hairdo and the dress chosen in the wardrobe show at the make-up table too.
    Which_Character = kMakeUp;
    MakeupIteamDefault[0] = DressupIteamDefault[0];
    MakeupIteamDefault[6] = DressupIteamDefault[2];

    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create("MV_Bg_Ipad.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background, 0);
    // Tall layouts.
    background->setPositionY(background->getPositionY() + 44);

    // Only the next button is offered; the back button exists but stays out of play.
    MakeupSetting = SettingPanel::create();
    addChild(MakeupSetting, 5000);
    MakeupSetting->setSettingPanel(true, true, 4);
    MakeupSetting->Hide_buttons();
    MakeupSetting->getBackButton()->setVisible(false);
    MakeupSetting->getBackButton()->setEnabled(false);
    // Tall layouts: the panel and the background move up; the background ends 132 points
    // above the window centre.
    MakeupSetting->setPosition(5, 81);
    MakeupSetting->setScaleY(myscaleY * 0.9f);
    background->setPositionY(background->getPositionY() + I5_Height);

    levelButton = engine::MenuItemImage::create(SettingPicture::Level, SettingPicture::Level,
                                                [this](engine::Node*) { method_level(); });
    levelButton->setScale(POSX(), POSY() * 0.8f);
    levelButton->setTag(kSettingLevelTag);
    levelMenu = engine::Menu::createWithArray({levelButton});
    levelMenu->setPosition(60 * POSX(), 960 * POSY());
    addChild(levelMenu, 1000);
    return true;
}

void MakeUpView::EnableKeyback() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void MakeUpView::method_level() {
    levelButton->setEnabled(false);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void MakeUpView::onBackKey() {
    engine::log("in keybackclicked");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(LevelScreen::scene());
}
