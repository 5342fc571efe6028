// The face spa: six stages of face-care tools on the princess lying under her towel.
//
// First version of the activity: its background, its settings panel with the panel's
// navigation, and the level button and back key that return to the level screen. The
// activity's own play is added on top of this scene.
#pragma once

#include "ActivityLayer.h"

namespace engine {
class Scene;
}  // namespace engine

class SpaView : public ActivityLayer {
public:
    static engine::Scene* scene();
    static SpaView* create();
    bool init() override;

private:
    SpaView();
    template <class T>
    friend T* engine::createNode();
};
