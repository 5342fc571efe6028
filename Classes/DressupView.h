// The dress-up wardrobe: the last activity, ending in a picture of the dressed princess to share.
//
// First version of the activity: its background, its settings panel with the panel's
// navigation, and the level button and back key that return to the level screen. The
// activity's own play is added on top of this scene.
#pragma once

#include "ActivityLayer.h"

namespace engine {
class Scene;
}  // namespace engine

class DressupView : public ActivityLayer {
public:
    static engine::Scene* scene();
    static DressupView* create();
    bool init() override;

private:
    DressupView();
    template <class T>
    friend T* engine::createNode();
};
