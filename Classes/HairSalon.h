// The hair salon: the princess's hair, washed, dried, styled, coloured and cut with the tools of a
// six-page panel.
//
// First version of the activity: its background, its settings panel with the panel's
// navigation, and the level button and back key that return to the level screen. The
// activity's own play is added on top of this scene.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace engine

class HairSalon : public engine::Layer {
public:
    static engine::Scene* scene();
    static HairSalon* create();
    ~HairSalon() override;
    bool init() override;

    // Arms the back key and touches once the scene has settled.
    void EnableKeyback();
    // The level button: back to the level screen through a round fade.
    void method_level();
    void onBackKey() override;

private:
    HairSalon() = default;

    engine::Sprite* background = nullptr;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;
};
