// The make-up table: categories of make-up put on the princess; the choices travel on to the
// dress-up.
//
// First version of the activity: its background, its settings panel with the panel's
// navigation, and the level button and back key that return to the level screen. The
// activity's own play is added on top of this scene.
#pragma once

#include "ActivityLayer.h"

namespace engine {
class Scene;
}  // namespace engine

class MakeUpView : public ActivityLayer {
public:
    static engine::Scene* scene();
    static MakeUpView* create();
    bool init() override;

private:
    MakeUpView();
    template <class T>
    friend T* engine::createNode();
};
