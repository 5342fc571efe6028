// The hair salon: the princess's hair, washed, dried, styled, coloured and cut with the tools of a
// six-page panel.
//
// First version of the activity: its background, its settings panel with the panel's
// navigation, and the level button and back key that return to the level screen. The
// activity's own play is added on top of this scene.
#pragma once

#include "ActivityLayer.h"

namespace engine {
class Scene;
}  // namespace engine

class HairSalon : public ActivityLayer {
public:
    static engine::Scene* scene();
    static HairSalon* create();
    bool init() override;

private:
    HairSalon();
    template <class T>
    friend T* engine::createNode();
};
