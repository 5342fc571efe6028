// The dress-up wardrobe: the last activity. The princess stands with the make-up chosen at the
// make-up table; a button per category opens that category's items in the shared item sub
// panel; a chosen item flies from its thumbnail onto the princess. When every category has an
// item, done pulses; done clears the panels away, takes the picture "Image_Save.png" and brings
// in the share button.
//
// The scene layer is squeezed to (1, 0.75) about its centre: every position here is in its
// space. The sources are split by concern: DressupView.cpp (set-up, the princess's eyes
// (shared/PrincessEyes) and the layer's touches), DressupChoices.cpp (categories, items,
// flights, prompts), DressupDone.cpp (done, the picture, sharing).
#pragma once

#include <vector>

#include "dressup/DressupTables.h"
#include "shared/ActivityLayer.h"
#include "shared/ItemSubPanel.h"
#include "shared/PrincessEyes.h"

namespace engine {
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class DressupView : public ActivityLayer {
public:
    static DressupView* create();
    ~DressupView() override;
    bool init() override;

    // ---- categories and items
    void MainPanelAction(engine::Node* item);
    void CreateSubPanel(int category);
    void subLabelAction(engine::Node* item);
    // The end of a flying copy's flight: item k of the copy's category goes on the princess.
    void SetImage(engine::Node* node, int k);
    void Appriciation();
    void instruction_Sound();
    void EnableOtherVocal();

    // ---- done, the picture, sharing
    void DoneAction();
    void EntryEffect();
    // The nodes the picture leaves out: every button of the screen.
    std::vector<engine::Node*> captureControls() const;
    void ShareAction();
    void ShareBouttonEnable();

    // ---- eyes
    void Eye_Rotate(engine::Vec2 point);
    void random_EyeAction();
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onTouchesCancelled(const engine::TouchList& touches) override;

    // For tests and tools: what the scene holds now.
    int getTotalCategories() const { return totalCategories; }
    engine::Sprite* getBigImage(int category) const;
    engine::MenuItemImage* getCategoryButton(int category) const;
    engine::Menu* getShareMenu() const { return shareMenu; }
    engine::Menu* getDoneMenu() const { return doneMenu; }
    engine::Sprite* getLeftEyeBall() const { return leftEyeBall; }
    engine::Sprite* getRightEyeBall() const { return rightEyeBall; }
    bool isPictureSaved() const { return pictureSaved; }
    const ItemSubPanel& getItemPanel() const { return itemPanel; }

private:
    DressupView();
    template <class T>
    friend T* engine::createNode();

    // Set-up steps of init() that build a group of nodes.
    void addPrincess();
    void addCategories();
    void addDoneAndShare();
    // The invitation to finish: done pulses, a sparkle, a chime. Once per visit.
    void inviteToFinish();
    // Whether a copy of category c's item is still on its way to the princess.
    bool isFlightUnderWay(int category) const;
    // The sparkle on the overlay of category c.
    void sparkleOn(int category);

    // the princess
    engine::Sprite* shadow = nullptr;
    engine::Sprite* leftEyeBack = nullptr;
    engine::Sprite* rightEyeBack = nullptr;
    engine::Sprite* leftEyeBall = nullptr;
    engine::Sprite* rightEyeBall = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* hand = nullptr;
    engine::Sprite* eyeShadow = nullptr;
    engine::Sprite* eyeLashes = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* blush = nullptr;
    PrincessEyes eyes;

    // the categories
    int totalCategories = 0;
    engine::Sprite* bigImages[dressup::kMaxCategories] = {};
    engine::MenuItemImage* categoryButtons[dressup::kMaxCategories] = {};
    engine::Menu* categoryMenus[dressup::kMaxCategories] = {};
    bool categoryChosen[dressup::kMaxCategories] = {};
    int voiceLocked = 0;
    bool doneShown = false;
    engine::ParticleSystem* toolParticle = nullptr;

    // done and share
    engine::MenuItemImage* doneButton = nullptr;
    engine::Menu* doneMenu = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    engine::Menu* shareMenu = nullptr;
    bool pictureSaved = false;

    // the item sub panel, shared with the make-up table; its lock is the scene's
    bool panelReady = false;
    ItemSubPanel itemPanel;
    // entry k - 1: a tap on item k of the open panel is being handled
    bool itemBusy[ItemSubPanel::kMaxItems] = {};
};
