// The scene of a screen: every screen class keeps its own static scene(), and its body is this.
// (Its create() is engine::createNode.)
#pragma once

#include "engine/scene/Scene.h"

// A new scene with a new layer T as its only child; the scene stays empty when the layer's
// init() fails.
template <class T>
engine::Scene* sceneWithLayer() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = T::create()) {
        scene->addChild(layer);
    }
    return scene;
}
