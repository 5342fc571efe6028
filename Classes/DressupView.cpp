#include "DressupView.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LayerFactory.h"
#include "SettingPanel.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

engine::Scene* DressupView::scene() {
    return sceneWithLayer<DressupView>();
}

DressupView* DressupView::create() {
    return engine::createNode<DressupView>();
}

DressupView::DressupView() : ActivityLayer(DressupSetting) {}

bool DressupView::init() {
    if (!initActivity("DressupView", AnalyticsScreen::DressupView, kDressUp)) {
        return false;
    }
    // The make-up chosen at the table is worn in the wardrobe.
    DressupIteamDefault[0] = MakeupIteamDefault[0];
    Is_Eye_select = MakeupIteamDefault[1];
    Is_EyeLash_select = MakeupIteamDefault[4];
    Is_Lips_select = MakeupIteamDefault[2];
    Is_Blush_select = MakeupIteamDefault[3];
    Is_Shadow_select = MakeupIteamDefault[5];
    DressupIteamDefault[2] = MakeupIteamDefault[6];

    addBackground("Dressup_Background.png");

    // The wardrobe is the last activity: no next button, and the back button stays out of
    // play.
    addSettingPanel(true, false);

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    engine::log("I5");
    setScaleY(0.75f);
    background->setScaleY(1.6f);
    DressupSetting->setPositionY(100);

    addLevelButton({60, 1070});
    return true;
}
