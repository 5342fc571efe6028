// The small menu layer every activity lays over itself. In play it is the "next" button that
// carries the player on to the following activity; the five settings items are moved out of
// reach by the activities and the back item is hidden where it is created.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

// Item tags of the corner panels. The main screen's own corner panel uses 1000 and 1002-1004
// with the same meaning.
enum SettingTag {
    kSettingPanelTag = 1000,  // the toggle, and the layout anchor of the activities' panel
    kSettingLevelTag = 1001,
    kSettingMusicTag = 1002,
    kSettingSoundTag = 1003,
    kSettingShareTag = 1004,
    kSettingBackTag = 1005,
    kSettingNextTag = 1006,
};

// The tag of the wardrobe's done button, a child of its activity layer: the back item hides it
// when it leaves.
constexpr int kDoneMenuTag = 33334;

// Pictures of the corner panels: "Setting_<d>_1.png" for item 999 + d, and the two "off"
// pictures of the music and effects items.
namespace SettingPicture {
constexpr const char* ItemFormat = "Setting_%d_1.png";
constexpr const char* Panel = "Setting_1_1.png";
constexpr const char* Level = "Setting_2_1.png";
constexpr const char* MusicOn = "Setting_3_1.png";
constexpr const char* MusicOff = "Setting_3_2.png";
constexpr const char* SoundOn = "Setting_4_1.png";
constexpr const char* SoundOff = "Setting_4_2.png";
constexpr const char* Share = "Setting_5_1.png";
constexpr const char* Back = "back.png";
constexpr const char* Next = "next.png";
}  // namespace SettingPicture

// The click of every button of the navigation screens, the panel and the activities' level
// buttons.
constexpr const char* kClickSound = "Other button.mp3";

class SettingPanel : public engine::Layer {
public:
    static SettingPanel* create();
    bool init() override;

    // Builds the items and their menu. Mode 4 (top-left) is the one the activities use.
    void setSettingPanel(bool withBack, bool withNext, int mode);
    // Moves the five settings items (1000-1004) far outside the window.
    void Hide_buttons();
    void ShowSettingPanel();
    void HideSettingPanel();
    void EnabledPanel();
    void DisabledPanel();
    // The endless pulse that tells the player the activity is finished.
    void NextButtonEffect();
    void ActionOnSettingPanel(engine::Node* item);
    // Opens the activity numbered Which_Character.
    void replaceScreen();

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;

    // Null when setSettingPanel did not create them.
    engine::MenuItemImage* getBackButton() const { return backButton; }
    engine::MenuItemImage* getNextButton() const { return nextButton; }
    // One of the five settings items, by its tag 1000-1004; null for other tags.
    engine::MenuItemImage* getSettingItem(int tag) const;
    engine::Menu* getMenu() const { return menu; }

private:
    SettingPanel() = default;
    template <class T>
    friend T* engine::createNode();
    void storeTouchPoint(const engine::TouchList& touches);
    // Where the anchor item stands for a corner layout, and where the back and next items go
    // around it (w0 x h0: the anchor's bounding box).
    engine::Vec2 anchorPosition(int layoutMode) const;
    void placeAroundAnchor(int layoutMode);
    // The menu and the settings items 1001-1004; the toggle (1000) is left as it is.
    void setPanelEnabled(bool enabled);
    // Next and back share every step but the log line, the direction and the done button.
    void leaveActivity(bool forward);

    static constexpr int kSettingItemCount = 5;

    unsigned char isBusy = 0;
    int mode = 0;
    int offsetX = 0;
    engine::Vec2 touchPoint;
    int isNextRequested = 0;
    int isOpen = 0;
    engine::MenuItemImage* settingItems[kSettingItemCount] = {};  // tags 1000 to 1004
    engine::MenuItemImage* backButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::Menu* menu = nullptr;
};
