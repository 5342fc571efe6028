#include "HairSalon.h"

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

engine::Scene* HairSalon::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (HairSalon* layer = HairSalon::create()) {
        scene->addChild(layer);
    }
    return scene;
}

HairSalon* HairSalon::create() {
    auto* layer = new HairSalon();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The global must not outlive the panel; a newer visit that already set its own keeps it.
HairSalon::~HairSalon() {
    if (HairSalonSetting && HairSalonSetting->getParent() == this) {
        HairSalonSetting = nullptr;
    }
}

bool HairSalon::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("HairSalon");
    // Until then the layer receives neither touches nor the back key.
    scheduleOnce(
        "EnableKeyback", [this](float) { EnableKeyback(); }, kKeybackDelay);
    GoogleAnalytics::sendScreen(AnalyticsScreen::HairSalon);
    Which_Character = kHairSalon;

    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create("HV_Background.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background, 0);

    // The level button sits above the window top until the tall-layout squeeze below brings
    // it near the top-left corner.
    levelButton = engine::MenuItemImage::create(SettingPicture::Level, SettingPicture::Level,
                                                [this](engine::Node*) { method_level(); });
    levelButton->setScale(POSX(), POSY());
    levelButton->setTag(kSettingLevelTag);
    levelMenu = engine::Menu::createWithArray({levelButton});
    levelMenu->setPosition(60 * POSX(), 1165 * POSY());
    addChild(levelMenu, 1000);

    // The salon has no way back to an earlier activity: the panel carries the next button only.
    HairSalonSetting = SettingPanel::create();
    addChild(HairSalonSetting, 5000);
    HairSalonSetting->setSettingPanel(false, true, 4);
    HairSalonSetting->Hide_buttons();

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    HairSalonSetting->setPositionY(200);
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);
    return true;
}

void HairSalon::EnableKeyback() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void HairSalon::method_level() {
    levelButton->setEnabled(false);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void HairSalon::onBackKey() {
    engine::log("in keybackclicked");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(LevelScreen::scene());
}
