#include "HairSalon.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LayerFactory.h"
#include "ScreenScale.h"
#include "SettingPanel.h"
#include "engine/scene/Sprite.h"

engine::Scene* HairSalon::scene() {
    return sceneWithLayer<HairSalon>();
}

HairSalon* HairSalon::create() {
    return engine::createNode<HairSalon>();
}

HairSalon::HairSalon() : ActivityLayer(HairSalonSetting) {}

bool HairSalon::init() {
    if (!initActivity("HairSalon", AnalyticsScreen::HairSalon, kHairSalon)) {
        return false;
    }
    addBackground("HV_Background.png");

    // The level button sits above the window top until the tall-layout squeeze below brings
    // it near the top-left corner.
    addLevelButton({60, 1165});

    // The salon has no way back to an earlier activity: the panel carries the next button only.
    addSettingPanel(false, true);

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    HairSalonSetting->setPositionY(200);
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);
    return true;
}
