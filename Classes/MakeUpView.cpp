#include "MakeUpView.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LayerFactory.h"
#include "SettingPanel.h"
#include "engine/scene/Sprite.h"

engine::Scene* MakeUpView::scene() {
    return sceneWithLayer<MakeUpView>();
}

MakeUpView* MakeUpView::create() {
    return engine::createNode<MakeUpView>();
}

MakeUpView::MakeUpView() : ActivityLayer(MakeupSetting) {}

bool MakeUpView::init() {
    if (!initActivity("MakeUpView", AnalyticsScreen::MakeUpView, kMakeUp)) {
        return false;
    }
    // The hairdo and the dress chosen in the wardrobe show at the make-up table too.
    MakeupIteamDefault[0] = DressupIteamDefault[0];
    MakeupIteamDefault[6] = DressupIteamDefault[2];

    addBackground("MV_Bg_Ipad.png");
    // Tall layouts.
    background->setPositionY(background->getPositionY() + 44);

    // Only the next button is offered; the back button exists but stays out of play.
    addSettingPanel(true, true);
    // Tall layouts: the panel and the background move up; the background ends 132 points
    // above the window centre.
    MakeupSetting->setPosition(5, 81);
    MakeupSetting->setScaleY(myscaleY * 0.9f);
    background->setPositionY(background->getPositionY() + I5_Height);

    addLevelButton({60, 960}, 0.8f);
    return true;
}
