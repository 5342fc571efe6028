/*
 * Carries an activity's layer from set-up to its return to the level screen, driven by one row of
 * the activities' table. The constructor binds the row and the global that holds the settings
 * panel; initActivity then starts the layer, and the add functions hang the background, panel and
 * level button on it. The level button and the back key both end by replacing the scene, and the
 * destructor clears the global if it still points at this layer's panel.
 */
#include "shared/ActivityLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"

namespace {

constexpr float kKeybackDelay = 2.5f;
constexpr float kLevelFade = 1.5f;
constexpr int kTopLeftPanel = 4;
constexpr int kPanelZ = 5000;
constexpr int kLevelMenuZ = 1000;

// An activity is built from its row; a number the table lacks (a fault of the code, not of
// the content) gets a row of its own with a settings global nobody reads.
const ActivityRow& rowOf(int number) {
    if (const ActivityRow* row = findActivity(number))
        return *row;
    engine::log("ActivityLayer: no activity %d in the table", number);
    // Both are static because the layer keeps references to the row and to the pointer it names
    // after this function returns.
    static SettingPanel* unread = nullptr;
    static const ActivityRow unknown{number, "Activity", "",      nullptr, nullptr, &unread,
                                     "",     nullptr,    nullptr, nullptr, nullptr};
    return unknown;
}

}  // namespace

// The row is declared before panelGlobal in the class, so it is already bound when its setting is
// read here.
ActivityLayer::ActivityLayer(int activityNumber)
    : row(rowOf(activityNumber)), panelGlobal(*row.setting) {}

// The global must not outlive the panel; a newer visit that already set its own keeps it.
ActivityLayer::~ActivityLayer() {
    if (panelGlobal && panelGlobal->getParent() == this) {
        panelGlobal = nullptr;
    }
}

bool ActivityLayer::initActivity() {
    // A failure here leaves nothing scheduled and Which_Character unchanged.
    if (!engine::Layer::init()) {
        return false;
    }
    setName(row.layerName);
    // Until then the layer receives neither touches nor the back key.
    scheduleOnce(
        "EnableKeyback", [this](float) { EnableKeyback(); }, kKeybackDelay);
    GoogleAnalytics::sendScreen(row.analyticsScreen);
    Which_Character = row.number;
    return true;
}

void ActivityLayer::addBackground(const char* picture) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    background = engine::Sprite::create(picture);
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX(), POSY());
    addChild(background, 0);
}

void ActivityLayer::addSettingPanel(bool withBack, bool withNext) {
    SettingPanel* panel = SettingPanel::create();
    panelGlobal = panel;
    addChild(panel, kPanelZ);
    panel->setSettingPanel(withBack, withNext, kTopLeftPanel);
    panel->Hide_buttons();
    // The back button is touched only when one was asked for.
    if (withBack) {
        panel->getBackButton()->setVisible(false);
        panel->getBackButton()->setEnabled(false);
    }
}

void ActivityLayer::addLevelButton(engine::Vec2 point, float scaleYFactor) {
    levelButton = engine::MenuItemImage::create(SettingPicture::Level, SettingPicture::Level,
                                                [this](engine::Node*) { method_level(); });
    levelButton->setScale(POSX(), POSY() * scaleYFactor);
    levelButton->setTag(kSettingLevelTag);
    levelMenu = engine::Menu::createWithArray({levelButton});
    // The point places the menu, not the button, which keeps its own position inside it.
    levelMenu->setPosition(designPoint(point.x, point.y));
    addChild(levelMenu, kLevelMenuZ);
}

void ActivityLayer::EnableKeyback() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void ActivityLayer::method_level() {
    // Disabled first, so a second tap during the 1.5 s fade cannot start another scene change.
    levelButton->setEnabled(false);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Effects stop before the click is played; the other way round the click would be cut off too.
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    // A back key pressed during the fade would replace the scene again.
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance().replaceScene(
        engine::TransitionRoundFade::create(kLevelFade, levelScene()));
}

// Leaves without the fade or the click sound of method_level.
void ActivityLayer::onBackKey() {
    engine::log("in keybackclicked");
    setKeypadEnabled(false);
    setTouchEnabled(false);
    engine::AudioEngine::getInstance().stopAllEffects();
    engine::Director::getInstance().replaceScene(levelScene());
}
