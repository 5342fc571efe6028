#include "SpaView.h"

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
#include "gameConfigDressup2.h"
#include "gameConfigMakeup.h"

namespace {

constexpr float kKeybackDelay = 2.5f;
constexpr float kLevelFade = 1.5f;

}  // namespace

engine::Scene* SpaView::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SpaView* layer = SpaView::create()) {
        scene->addChild(layer);
    }
    return scene;
}

SpaView* SpaView::create() {
    auto* layer = new SpaView();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The global must not outlive the panel; a newer visit that already set its own keeps it.
SpaView::~SpaView() {
    if (SpaSetting && SpaSetting->getParent() == this) {
        SpaSetting = nullptr;
    }
}

bool SpaView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("SpaView");
    // Until then the layer receives neither touches nor the back key.
    scheduleOnce(
        "EnableKeyback", [this](float) { EnableKeyback(); }, kKeybackDelay);
    GoogleAnalytics::sendScreen(AnalyticsScreen::SpaView);

    // The spa starts a new look: the make-up and dress-up choices are cleared.
    Which_Character = kSpa;
    clearChoiceTable(DressupIteamDefault, gameConfigDressup2::getTotalObjectOfMainPanel(),
                     "DressupIteamDefault");
    clearChoiceTable(MakeupIteamDefault, gameConfigMakeup::getTotalObjectOfMainPanel(),
                     "MakeupIteamDefault");

    // Only the next button is offered; the back button exists but stays out of play.
    SpaSetting = SettingPanel::create();
    addChild(SpaSetting, 5000);
    SpaSetting->setSettingPanel(true, true, 4);
    SpaSetting->Hide_buttons();
    SpaSetting->getBackButton()->setVisible(false);
    SpaSetting->getBackButton()->setEnabled(false);

    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create("SV_Background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background, 0);

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    SpaSetting->setPositionY(200);
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);

    // Above the window top until the squeeze brings it near the top-left corner.
    levelButton = engine::MenuItemImage::create(SettingPicture::Level, SettingPicture::Level,
                                                [this](engine::Node*) { method_level(); });
    levelButton->setScale(POSX(), POSY());
    levelButton->setTag(kSettingLevelTag);
    levelMenu = engine::Menu::createWithArray({levelButton});
    levelMenu->setPosition(60 * POSX(), 1165 * POSY());
    addChild(levelMenu, 1000);
    return true;
}

void SpaView::EnableKeyback() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void SpaView::method_level() {
    levelButton->setEnabled(false);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void SpaView::onBackKey() {
    engine::log("in keybackclicked");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(LevelScreen::scene());
}
