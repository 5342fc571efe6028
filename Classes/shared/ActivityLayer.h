// What the first versions of the four activities share: the layer named after its activity
// with the back key and touches armed once the scene has settled, the full-window background,
// the settings panel kept in the activity's global, and the level button and back key that
// return to the level screen. Each activity's init() takes these steps in its own order with
// its own pictures, numbers and positions.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine
class SettingPanel;
struct ActivityRow;

class ActivityLayer : public engine::Layer {
public:
    ~ActivityLayer() override;

    // Arms the back key and touches once the scene has settled.
    void EnableKeyback();
    // The level button: back to the level screen through a round fade.
    void method_level();
    // Back to the level screen at once.
    void onBackKey() override;

protected:
    // The activity of row `activityNumber` of the activities' table: its panel is kept in the
    // row's settings global.
    explicit ActivityLayer(int activityNumber);

    // The first steps of every activity's init(): the engine's layer (false when it fails), the
    // layer named as its row says, EnableKeyback scheduled, the row's screen reported to
    // analytics, and Which_Character set to the activity's number.
    bool initActivity();
    // `background`: the picture centred in the window, scaled (POSX, POSY), at z 0.
    void addBackground(const char* picture);
    // The settings panel in the top-left layout, stored in the activity's global and added at
    // z 5000, its five settings items moved out of reach. A back button, where one is made,
    // exists but stays out of play.
    void addSettingPanel(bool withBack, bool withNext);
    // `levelButton` alone in `levelMenu` at design `point`, the menu at z 1000; the button is
    // scaled (POSX, POSY x scaleYFactor).
    void addLevelButton(engine::Vec2 point, float scaleYFactor = 1.0f);

    engine::Sprite* background = nullptr;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;

private:
    const ActivityRow& row;
    SettingPanel*& panelGlobal;
};
