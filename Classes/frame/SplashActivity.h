// The first scene of every run: the maker's splash picture with a play button over it. It
// waits, without any time-out, for a tap on the button and then shows the main screen.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class SplashActivity : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashActivity* create();
    bool init() override;

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onBackKey() override;

private:
    SplashActivity() = default;
    template <class T>
    friend T* engine::createNode();

    engine::Vec2 touchPoint;
    engine::Size winSize;
    engine::Sprite* background = nullptr;
    engine::Sprite* playButton = nullptr;
    float pictureScaleX = 0;
    float pictureScaleY = 0;
    int isPressed = 0;  // set by the accepted tap, so that a second one does nothing
};
