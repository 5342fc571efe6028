#include "frame/MainScreen.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/SettingsStore.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "frame/LevelScreen.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/LayerFactory.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "shared/SkeletonDataCache.h"
#include "shared/TouchPoint.h"
#include "shared/demoClass.h"

namespace {

constexpr const char* kMusic = "MAIN SCREEN.mp3";
constexpr const char* kTitleVoice = "VELMORA .mp3";

constexpr float kTitleUnlockDelay = 4.0f;
constexpr float kTitleRelockTime = 2.5f;
constexpr float kPopUpDelay = 1.0f;
constexpr float kTouchDelay = 1.3f;
constexpr float kPanelEnableDelay = 1.0f;
constexpr float kShareLockTime = 2.0f;
constexpr float kLevelFade = 0.5f;

// Where the four panel items rest, stacked under the toggle, in the menu's coordinates.
constexpr float kPanelItemX = 55, kPanelItemY = 700;

}  // namespace

engine::Scene* MainScreen::scene() {
    return sceneWithLayer<MainScreen>();
}

MainScreen* MainScreen::create() {
    return engine::createNode<MainScreen>();
}

bool MainScreen::init() {
    // 1. the engine's layer
    if (!engine::Layer::init()) {
        return false;
    }
    setName("MainScreen");
    LanguageID = 13;
    GoogleAnalytics::sendScreen(AnalyticsScreen::MainScreen);

    // 2. The device flags are always set, so the titles and buttons are squeezed a little.
    sy = myscaleY - 0.2f;
    const float mx = myscaleX;

    // 3. taps on the title are locked for a while
    titleFlag = 1;
    scheduleOnce(
        "EnableTitleFlag", [this](float) { EnableTitleFlag(); }, kTitleUnlockDelay);

    // 4. A new round of play: the level screen's page state and the choices start afresh.
    temp1 = kActivityCount;
    temp2 = 1;
    clearActivityChoices();

    // 5. the music switch, in the log
    engine::log("Sound_Music = %d", Sound_Music);

    // 6. The back key stays off until TouchEnable too.
    scheduleOnce(
        "TouchEnable", [this](float) { TouchEnable(); }, kTouchDelay);
    scheduleOnce(
        "HomePopUP", [this](float) { HomePopUP(); }, kPopUpDelay);
    setTouchEnabled(false);

    // 7. the background
    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create("MainScreen_Bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background);

    // 8. The title falls in from above, then pulses every few seconds.
    title = engine::Sprite::create("MainScreen_Title_title.png");
    const engine::Vec2 titleRest = designPoint(400, 746);
    title->setPosition(titleRest.x, titleRest.y + 1000 * POSX());
    title->setScale(mx, sy);
    addChild(title);
    title->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.6f, titleRest)));
    runTitlePulse();

    // 9. The subtitle springs from three times its size.
    subTitle = engine::Sprite::create("MainScreen_Title_brevalt.png");
    subTitle->setPosition(designPoint(541, 507));
    subTitle->setScale(3 * mx, 3 * sy);
    subTitle->setOpacity(0);
    addChild(subTitle);
    subTitle->runAction(engine::Spawn::create({
        engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeIn::create(0.05f)}),
        engine::Sequence::create({
            engine::DelayTime::create(0.4f),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, mx, sy)),
        }),
    }));

    // 10. the play button, grown from nothing
    playButton = engine::Sprite::create("MainScreen_Play.png");
    playButton->setPosition(designPoint(524, 416));
    playButton->setScale(0);
    addChild(playButton);
    playButton->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
        engine::Repeat::create(engine::Sequence::create({
                                   engine::ScaleTo::create(0.5f, 0.9f * mx, 0.9f * sy),
                                   engine::ScaleTo::create(0.5f, mx, sy),
                               }),
                               10000),
    }));

    // 11. Effects are set to 10.0 here, not 1.0; the effects toggle later sets 1.0.
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setEffectsVolume(Sound_Effect == 1 ? 10.0f : 0.0f);
    audio.setBackgroundMusicVolume(Sound_Music == 1 ? 1.0f : 0.0f);

    // 12. The second and later visits reuse the parsed skeleton from the cache.
    character = SkeletonDataCache::createSkeleton("character.json", "character.atlas", 1.0f);
    if (character) {
        character->setSkin("default");
        character->setAnimation(1, "Idle", true);
        character->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        character->setScale(mx + 0.5f, myscaleY);
        character->setPosition(designPoint(148, 30));
        addChild(character, 5);
    }
    engine::log("json created");

    // 13. Narrow the layer; the background grows so that it still covers the window.
    setScaleX(getScale() - 0.18f);
    background->setScaleX(POSX() + 0.22f);

    // 14. the corner panel
    create_SettingPanel();
    return true;
}

void MainScreen::runTitlePulse() {
    const float mx = myscaleX;
    title->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(4.0f),
        engine::ScaleTo::create(0.5f, 1.1f * mx, 1.1f * sy),
        engine::ScaleTo::create(0.5f, mx, sy),
    })));
}

void MainScreen::create_SettingPanel() {
    // 1. All four items lie on one spot, the toggle drawn on top. 3. The music and effects
    // items show the current switches.
    auto callback = [this](engine::Node* item) { ActionOnSettingPanel(item); };
    auto makeItem = [&](const char* picture, int tag) {
        engine::MenuItemImage* item = engine::MenuItemImage::create(picture, picture, callback);
        item->setScale(myscaleX, sy);
        item->setTag(tag);
        item->setPosition(designPoint(kPanelItemX, kPanelItemY));
        return item;
    };
    panelToggle = makeItem(SettingPicture::Panel, kSettingPanelTag);
    musicItem = makeItem(Sound_Music == 1 ? SettingPicture::MusicOn : SettingPicture::MusicOff,
                         kSettingMusicTag);
    soundItem = makeItem(Sound_Effect == 1 ? SettingPicture::SoundOn : SettingPicture::SoundOff,
                         kSettingSoundTag);
    shareItem = makeItem(SettingPicture::Share, kSettingShareTag);

    // 2. the panel's items in one menu, out at the corner
    settingMenu = engine::Menu::createWithArray({musicItem, soundItem, shareItem, panelToggle});
    settingMenu->setPosition(designPoint(-70, 270));
    addChild(settingMenu, 50);

    // 4. Closed.
    DisabledPanel();
    isPanelOpen = 0;
}

void MainScreen::click() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (clickSoundId != 0) {
        audio.stopEffect(clickSoundId);
    }
    clickSoundId = audio.playEffect(kClickSound, false);
}

void MainScreen::ActionOnSettingPanel(engine::Node* item) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    switch (item->getTag()) {
        case kSettingPanelTag:
            if (isPanelOpen == 0) {
                openPanel();
            } else {
                closePanel();
            }
            break;
        case kSettingMusicTag:
            click();
            if (Sound_Music == 1) {
                Sound_Music = 0;
                audio.setBackgroundMusicVolume(0.0f);
                musicItem->setNormalImage(SettingPicture::MusicOff);
            } else {
                Sound_Music = 1;
                audio.setBackgroundMusicVolume(1.0f);
                musicItem->setNormalImage(SettingPicture::MusicOn);
            }
            break;
        case kSettingSoundTag:
            click();
            if (Sound_Effect == 1) {
                Sound_Effect = 0;
                audio.setEffectsVolume(0.0f);
                store.setIntegerForKey(StoreKey::SoundUI, 0);
                store.flush();
                soundItem->setNormalImage(SettingPicture::SoundOff);
            } else {
                Sound_Effect = 1;
                audio.setEffectsVolume(1.0f);
                store.setIntegerForKey(StoreKey::SoundUI, 1);
                store.flush();
                soundItem->setNormalImage(SettingPicture::SoundOn);
            }
            break;
        case kSettingShareTag:
            captureAndShare();
            break;
        default:
            break;
    }
}

// The three items slide out in a row to the right of the toggle and answer a second later.
void MainScreen::openPanel() {
    click();
    isPanelOpen = 1;
    DisabledPanel();
    unschedule("EnabledPanel");
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, kPanelEnableDelay);
    const engine::Vec2 p0 = panelToggle->getPosition();
    engine::MenuItemImage* row[3] = {musicItem, soundItem, shareItem};
    for (int i = 1; i <= 3; ++i) {
        engine::MenuItemImage* item = row[i - 1];
        item->stopAllActions();
        item->setScale(myscaleX, sy);
        const float w = item->getBoundingBox().size.width;
        item->runAction(engine::EaseBackOut::create(
            engine::MoveTo::create(1.0f, engine::Vec2(p0.x + (w + 15) * i, p0.y))));
    }
}

// Closing cancels a pending re-enable, so items closed quickly stay disabled.
void MainScreen::closePanel() {
    unschedule("EnabledPanel");
    click();
    isPanelOpen = 0;
    for (engine::MenuItemImage* item : {musicItem, soundItem, shareItem}) {
        item->stopAllActions();
        item->setScale(myscaleX, sy);
        item->setEnabled(false);
        item->runAction(engine::MoveTo::create(1.0f, designPoint(kPanelItemX, kPanelItemY)));
    }
}

// A picture of the screen without the play button and the panel, handed to the share sheet.
void MainScreen::captureAndShare() {
    // 1. nothing else takes a touch while the picture is made
    demoClass::ORLPromotion_HideMoreButton();
    DisabledPanel();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, kShareLockTime);
    engine::AudioEngine::getInstance().playEffect(kClickSound, false);

    // 2. Pictures already on screen keep their textures.
    engine::Director& director = engine::Director::getInstance();
    director.getTextureCache().removeAllTextures();

    // 3. a render texture of the window's size
    const engine::Size win = director.getWinSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));

    if (target) {
        target->setPosition(win.width / 2, win.height / 2);

        // 4. The background is stretched for the picture only.
        playButton->setVisible(false);
        background->setScaleY(1.3f * POSY());
        HideSettingPanel();

        // 5. the scene drawn into it without the panel and the play button
        target->begin();
        if (getParent()) {
            target->visit(getParent());
        }
        target->end();
        if (target->saveToFile(kSharedPicture, engine::RenderTexture::Format::PNG)) {
            engine::log("Image Captured Successfully");
        } else {
            engine::log("Image Capture Failed: %s could not be saved", kSharedPicture);
        }

        // 6. the panel and the play button back
        ShowSettingPanel();
        background->setScaleY(POSY());
        playButton->setVisible(true);
    } else {
        engine::log("Image Capture Failed: no render target");
    }

    // 7. The shell shares whatever picture the folder holds.
    demoClass::Open_Share_Sheet();
    demoClass::ORLPromotion_ShowMoreButton();
    scheduleOnce(
        "TouchEnable", [this](float) { TouchEnable(); }, kShareLockTime);
}

void MainScreen::EnabledPanel() {
    for (engine::MenuItemImage* item : {musicItem, soundItem, shareItem}) {
        item->setEnabled(true);
    }
}

void MainScreen::DisabledPanel() {
    for (engine::MenuItemImage* item : {musicItem, soundItem, shareItem}) {
        item->setEnabled(false);
    }
}

void MainScreen::ShowSettingPanel() {
    for (engine::MenuItemImage* item : {panelToggle, musicItem, soundItem, shareItem}) {
        item->setVisible(true);
    }
}

void MainScreen::HideSettingPanel() {
    for (engine::MenuItemImage* item : {panelToggle, musicItem, soundItem, shareItem}) {
        item->setVisible(false);
    }
}

void MainScreen::TouchEnable() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void MainScreen::EnableTitleFlag() {
    titleFlag = 0;
}

void MainScreen::HomePopUP() {
    // 1. With music off no track starts: the previous screen's keeps running, silent.
    if (Sound_Music == 1) {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic(kMusic, true);
        audio.setBackgroundMusicVolume(1.0f);
    }
    // 2. The title spoken; its volume follows the effects setting.
    engine::AudioEngine::getInstance().playEffect(kTitleVoice, false);
    // 3-4. the more button, and the promotion popup on the first visit
    demoClass::ORLPromotion_ShowMoreButton();
    if (!engine::SettingsStore::getInstance().getBoolForKey(StoreKey::IsFirstPopUp)) {
        demoClass::ORLPromotion_ShowHomeScreenPopup(true);
    }
}

void MainScreen::Open_LevelScreen() {
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, LevelScreen::scene()));
}

void MainScreen::onTouchesBegan(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
}

void MainScreen::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
}

void MainScreen::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    const float mx = myscaleX;
    if (playButton->getBoundingBox().containsPoint(touchPoint)) {
        // 1. A short bounce, then the fade to the level screen.
        setTouchEnabled(false);
        demoClass::ORLPromotion_HideMoreButton();
        engine::AudioEngine::getInstance().playEffect(kChoiceSound, false);
        playButton->stopAllActions();
        playButton->setScale(mx, sy);
        playButton->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.15f, 0.9f * mx, 0.9f * sy),
            engine::ScaleTo::create(0.15f, mx, sy),
            engine::CallFunc::create([this] { Open_LevelScreen(); }),
        }));
        if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kChoiceParticle)) {
            sparkle->setPosition(playButton->getPosition());
            sparkle->setScale(mx, sy);
            addChild(sparkle, 15);
        }
    } else if ((title->getBoundingBox().containsPoint(touchPoint) ||
                subTitle->getBoundingBox().containsPoint(touchPoint)) &&
               titleFlag == 0) {
        // 2. The title is spoken again, then locked for a while.
        engine::AudioEngine::getInstance().playEffect(kTitleVoice, false);
        title->stopAllActions();
        title->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.2f, 0.9f * mx, 0.9f * sy),
            engine::ScaleTo::create(0.2f, mx, sy),
            engine::ScaleTo::create(1.8f, mx, sy),
        }));
        runTitlePulse();
        subTitle->stopAllActions();
        subTitle->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.15f, 0.9f * mx, 0.9f * sy),
            engine::ScaleTo::create(0.15f, mx, sy),
        }));
        titleFlag = 1;
        scheduleOnce(
            "EnableTitleFlag", [this](float) { EnableTitleFlag(); }, kTitleRelockTime);
    }
    // 3. where the finger lifted, in the log
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
}

void MainScreen::onBackKey() {
    demoClass::getInstance();
}
