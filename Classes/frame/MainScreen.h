// The title screen: the princess, the title and subtitle, a pulsing play button that leads to
// the level screen, and a small corner panel with a music toggle, a sound-effects toggle and a
// capture-and-share button. Shortly after it shows it plays the title music, speaks the title
// and asks the shell for its promotion button and popup.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

class MainScreen : public engine::Layer {
public:
    static engine::Scene* scene();
    static MainScreen* create();
    bool init() override;

    void create_SettingPanel();
    // The callback of the four panel items, by tag (1000 toggle, 1002 music, 1003 effects,
    // 1004 capture and share).
    void ActionOnSettingPanel(engine::Node* item);
    // The music, effects and share items; the toggle always answers.
    void EnabledPanel();
    void DisabledPanel();
    void ShowSettingPanel();
    void HideSettingPanel();
    void TouchEnable();
    void EnableTitleFlag();
    void HomePopUP();
    void Open_LevelScreen();

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onBackKey() override;

private:
    MainScreen() = default;
    template <class T>
    friend T* engine::createNode();
    // Stops the panel's previous click before the next one, so clicks never overlap.
    void click();
    void openPanel();
    void closePanel();
    void captureAndShare();
    void runTitlePulse();

    float sy = 0;
    engine::Sprite* background = nullptr;
    engine::Vec2 touchPoint;
    int titleFlag = 0;  // 1 while taps on the title are ignored
    engine::SkeletonAnimation* character = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* subTitle = nullptr;
    engine::Sprite* playButton = nullptr;
    unsigned int clickSoundId = 0;
    int isPanelOpen = 0;
    engine::MenuItemImage* panelToggle = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::MenuItemImage* shareItem = nullptr;
    engine::Menu* settingMenu = nullptr;
};
