#include "frame/SplashActivity.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/MainScreen.h"
#include "shared/LayerFactory.h"
#include "shared/SettingPanel.h"
#include "shared/TouchPoint.h"
#include "shared/demoClass.h"

engine::Scene* SplashActivity::scene() {
    return sceneWithLayer<SplashActivity>();
}

SplashActivity* SplashActivity::create() {
    return engine::createNode<SplashActivity>();
}

// Laid out for a window taller than wide, which the fixed design resolution always gives.
bool SplashActivity::init() {
    // 1. the engine's layer
    if (!engine::Layer::init()) {
        return false;
    }
    setName("SplashActivity");
    isPressed = 0;
    setKeypadEnabled(true);
    setTouchEnabled(true);

    // 2-4. the window's size, the more button away, the picture's scale
    winSize = engine::Director::getInstance().getWinSize();
    demoClass::ORLPromotion_HideMoreButton();
    pictureScaleX = winSize.width / 768;
    pictureScaleY = winSize.height * (1.0f / 1024);

    // 5. the splash picture over the whole window
    background = engine::Sprite::create("splash_tarnwick_portarit.png");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    background->setScale(pictureScaleX, pictureScaleY);
    addChild(background);

    // 6. The vertical coordinate is taken from the width on purpose: it puts the button on
    // the splash picture's button artwork at (398, 177).
    playButton = engine::Sprite::create("play_portrait.png");
    playButton->setPosition(398 * winSize.width / 768, 236 * winSize.width / 1024);
    playButton->setScale(pictureScaleX, pictureScaleY);
    addChild(playButton);
    return true;
}

void SplashActivity::onTouchesBegan(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
}

void SplashActivity::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
}

void SplashActivity::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(*this, touches, touchPoint);
    if (playButton->getBoundingBox().containsPoint(touchPoint) && isPressed == 0) {
        isPressed = 1;
        engine::AudioEngine::getInstance().playEffect(kClickSound, false);
        engine::Director::getInstance().replaceScene(MainScreen::scene());
        engine::log("method called");
    }
    engine::log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
}

// What the shell does with the back key is its own affair.
void SplashActivity::onBackKey() {
    demoClass::getInstance();
}
