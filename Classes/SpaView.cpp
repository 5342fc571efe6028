#include "SpaView.h"

#include "GameState.h"
#include "GoogleAnalytics.h"
#include "LayerFactory.h"
#include "ScreenScale.h"
#include "SettingPanel.h"
#include "engine/scene/Sprite.h"
#include "gameConfigDressup2.h"
#include "gameConfigMakeup.h"

engine::Scene* SpaView::scene() {
    return sceneWithLayer<SpaView>();
}

SpaView* SpaView::create() {
    return engine::createNode<SpaView>();
}

SpaView::SpaView() : ActivityLayer(SpaSetting) {}

bool SpaView::init() {
    if (!initActivity("SpaView", AnalyticsScreen::SpaView, kSpa)) {
        return false;
    }
    // The spa starts a new look: the make-up and dress-up choices are cleared.
    clearChoiceTable(DressupIteamDefault, gameConfigDressup2::getTotalObjectOfMainPanel(),
                     "DressupIteamDefault");
    clearChoiceTable(MakeupIteamDefault, gameConfigMakeup::getTotalObjectOfMainPanel(),
                     "MakeupIteamDefault");

    // Only the next button is offered; the back button exists but stays out of play.
    addSettingPanel(true, true);

    addBackground("SV_Background.png");

    // Tall layouts: the layer is squeezed about its centre; the background is stretched back.
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    SpaSetting->setPositionY(200);
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);

    // Above the window top until the squeeze brings it near the top-left corner.
    addLevelButton({60, 1165});
    return true;
}
