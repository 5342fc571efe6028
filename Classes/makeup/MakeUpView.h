// The make-up table: the princess's face with her eyes, a main panel with one button per
// make-up category, and the item sub panel with the items of the open category. Tapping an
// item puts its overlay on the princess (or takes it back); the eyes follow the finger and
// glance aside every 12 s; the seventh category given a first item completes the table. The
// choices live in the process-wide tables the wardrobe reads too.
//
// The princess, her eyes and the overlays sit in `characterLayer`, scaled (1.15, 0.8): their
// positions are in that layer's space. The sources are split by concern: MakeUpView.cpp
// (set-up, the princess, her eyes (shared/PrincessEyes) and the layer's touches),
// MakeUpPanel.cpp (the category panel and its paging), MakeUpChoices.cpp (categories, items,
// completion).
#pragma once

#include "makeup/MakeUpTables.h"
#include "shared/ActivityLayer.h"
#include "shared/ItemSubPanel.h"
#include "shared/PrincessEyes.h"

namespace engine {
class Layer;
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class MakeUpView : public ActivityLayer {
public:
    static MakeUpView* create();
    bool init() override;

    // ---- the category panel
    void CreateMainPanel();
    void PanelObjectInEffect(int page);
    void PanelObjectOutEffect(int page);
    void MainPanelPrevChangeObject(int page);
    void MainPanelNextChangeObject(int page);
    void PrevAction();
    void NextAction();
    void touch_On();

    // ---- categories, items, completion
    void CreateSubPanel(int category);
    void mainLabelAction(engine::Node* item);
    void subLabelAction(engine::Node* item);
    void method_zoom_in_zoom_out();

    // ---- eyes
    void Eye_Rotate(engine::Vec2 point);
    void random_EyeAction();
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onTouchesCancelled(const engine::TouchList& touches) override;

    // For tests and tools: what the scene holds now.
    int getTotalCategories() const { return totalCategories; }
    int getVisibleCategories() const { return visibleCategories; }
    int getMainPage() const { return mainPage; }
    bool isPanelReady() const { return panelReady; }
    int getDoneCount() const { return var_done_btn; }
    engine::Sprite* getBigImage(int category) const;
    engine::MenuItemImage* getCategoryButton(int category) const;
    engine::Menu* getCategoryMenu(int category) const;
    engine::Menu* getPrevMenu() const { return prevMenu; }
    engine::Menu* getNextMenu() const { return nextMenu; }
    engine::Sprite* getLeftEyeBall() const { return leftEyeBall; }
    engine::Sprite* getRightEyeBall() const { return rightEyeBall; }
    engine::Vec2 getLeftEyeRest() const { return eyes.leftRest(); }
    engine::Vec2 getRightEyeRest() const { return eyes.rightRest(); }
    const ItemSubPanel& getItemPanel() const { return itemPanel; }
    ItemSubPanel& getItemPanel() { return itemPanel; }

private:
    MakeUpView();
    template <class T>
    friend T* engine::createNode();

    // Set-up steps of init() that build a group of nodes.
    void addPrincess();
    void addOverlays();
    // Both eye balls wear the picture of the eye-colour overlay.
    void dressEyeBalls();
    // The category's tap on an arrow: the press, the opposite arrow live, the lock.
    void pressMainArrow(engine::MenuItemImage* arrow, engine::Menu* opposite);

    // the princess
    engine::Layer* characterLayer = nullptr;
    engine::Sprite* eyeBack = nullptr;
    engine::Sprite* leftEyeBall = nullptr;
    engine::Sprite* rightEyeBall = nullptr;
    engine::Sprite* character = nullptr;
    PrincessEyes eyes;
    engine::Sprite* bigImages[makeup::kMaxCategories] = {};

    // the category panel
    engine::Sprite* mainPanel = nullptr;
    engine::MenuItemImage* prevButton = nullptr;
    engine::Menu* prevMenu = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::Menu* nextMenu = nullptr;
    int pagingNeeded = 0;
    int mainPage = 0;
    int totalCategories = 0;
    int visibleCategories = 0;
    float ObjectHeight = 0.0f;
    float MainPanelHeight = 0.0f;
    int TotalItemCanAdjust = 0;
    float GapBetweenTwoItem = 0.0f;
    float StartPosOfObject = 0.0f;
    engine::MenuItemImage* categoryButtons[makeup::kMaxCategories] = {};
    engine::Menu* categoryMenus[makeup::kMaxCategories] = {};
    engine::Vec2 MainPanelLabelPos;

    // the input lock of the arrows (main and sub) and the sub panel's close button
    bool panelReady = false;
    ItemSubPanel itemPanel;

    // choices and completion
    bool categoryFresh[makeup::kCountedCategories] = {};
    int var_done_btn = 0;
    bool completionPending = false;
    engine::ParticleSystem* toolParticle = nullptr;
    engine::ParticleSystem* completeParticle = nullptr;
};
