// The activity chooser: one picture card an activity (the activities' table) on a carousel, one
// large card in front, one on each side and the others hidden behind the front card
// (frame/Carousel.h places them). The arrows turn the carousel one step; the front
// card opens its activity; the back button and the back key return to the main screen.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The effect and the sparkle of a choice: the main screen's play button and a level card.
constexpr const char* kChoiceSound = "sparkleshort.mp3";
constexpr const char* kChoiceParticle = "OnLevelComplete.plist";

class LevelScreen : public engine::Layer {
public:
    static engine::Scene* scene();
    static LevelScreen* create();
    bool init() override;

    void ShowMoreScreenActive();
    void ButtonEffects();
    void stopMove();
    void stopAction();
    void Open_Level();

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onBackKey() override;

private:
    LevelScreen() = default;
    template <class T>
    friend T* engine::createNode();
    // Places the cards for Which_Character as the screen opens.
    void arrangeCarousel();
    // One step forward (+1) or back (-1).
    void turnCarousel(int step);
    void chooseCard(int number);
    engine::Sprite*& card(int number) { return cards[number - 1]; }

    engine::Vec2 touchPoint;
    int isTouchReady = 0;
    int movingCount = 0;
    float winFactorX = 0;
    float winFactorY = 0;
    engine::Size winSize;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* previousButton = nullptr;
    // Indexed by activity number - 1.
    std::vector<engine::Sprite*> cards;
    engine::Sprite* background = nullptr;
};
