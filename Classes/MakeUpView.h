// The make-up table: categories of make-up put on the princess; the choices travel on to the
// dress-up.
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

class MakeUpView : public engine::Layer {
public:
    static engine::Scene* scene();
    static MakeUpView* create();
    ~MakeUpView() override;
    bool init() override;

    // Arms the back key and touches once the scene has settled.
    void EnableKeyback();
    // The level button: back to the level screen through a round fade.
    void method_level();
    void onBackKey() override;

private:
    MakeUpView() = default;

    engine::Sprite* background = nullptr;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;
};
