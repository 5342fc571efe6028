// The item sub panel of the make-up table and the wardrobe: the items of one category as a
// column of thumbnail buttons on a panel picture, with a previous-page arrow, a next-page
// arrow and a close button. One panel is open at a time; building another replaces it.
//
// What differs between the two scenes is given to the panel, never copied:
//   - ItemSubPanel::Style: the pictures, the z order of the panel and its buttons, whether
//     they carry tags, an extra log line;
//   - ItemSubPanel::Reader: the scene's layout reader (positions, item counts, items a page);
//   - ItemSubPanel::Hooks: what an item tap does (the panel only shows the items) and an
//     optional call for each item button as it is made.
//
// How a scene uses it:
//
//     // members of the scene, the lock declared before the panel that refers to it
//     bool panelReady = false;              // the scene's input lock (also its own arrows')
//     ItemSubPanel itemPanel{*this, panelReady, kMyStyle, kMyReader};
//
//     // in init(), once the scene layer exists
//     itemPanel.setHooks({[this](engine::Node* item) { subLabelAction(item); }, nullptr});
//     ...
//     void MyScene::CreateSubPanel(int c) { itemPanel.CreateSubPanel(c); }
//
//     // in the item tap: item k = tag - ItemSubPanel::kItemTag, category currentCategory()
//     if (itemPanel.itemMenu(k - 1)->getOpacity() != 255) return;
//
// The arrows and the close button are wired to the panel's own SubPrevAction, SubNextAction
// and SubPanelCloseAction. A scene that pages its own buttons shares the lock through
// ItemSubPanel::holdLock. Every node the panel makes is a child of the host layer (the item
// menus children of the panel picture) and lives no longer than the scene; the panel object
// holds plain references, and must itself be a member of the host.
//
// Arrows work by opacity: an arrow menu at 255 is live, at 50 it is dimmed and its taps are
// ignored without a sound. Whenever the items fit on one page the arrows are parked out of
// sight inside their menus.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class ItemSubPanel {
public:
    // Tags.
    static constexpr int kItemTag = 2000;  // + item number k (from 1)
    static constexpr int kPanelTag = 33333;
    static constexpr int kPrevMenuTag = 33331;
    static constexpr int kNextMenuTag = 33332;
    // A category has at most this many items; more in the file are ignored with a log line.
    static constexpr int kMaxItems = 100;
    // Opacity of a live and of a dimmed arrow.
    static constexpr unsigned char kLive = 255;
    static constexpr unsigned char kDimmed = 50;

    struct Style {
        const char* panelPicture;  // e.g. "MV_SubPanel.png"
        const char* prevPicture;   // e.g. "MV_SubPanel_PrevButton.png"
        const char* nextPicture;   // e.g. "MV_SubPanel_NextButton.png"
        const char* closePicture;  // "SubPanelClose.png"
        const char* thumbPattern;  // "..._ThumbImage_%d_Iteam_%d.png" with c + 1 and k
        int z;                     // of the panel, the arrow menus and the close menu
        bool tagged;               // the panel and the arrow menus carry kPanelTag, ...
        // Also logs the first item's offset from the top ("SubPanel_GapBetweenTwoItem After
        // Padding : %f") after the padding.
        bool logFirstItemOffset;
    };

    // The scene's layout reader. Positions are design points as written in the file.
    struct Reader {
        engine::Vec2 (*position)(const char* name);  // "SubPanelPosition", ...
        int (*itemCount)(int category);              // items of a category
        int (*visibleCount)(int category);           // items one page asks to show
    };

    struct Hooks {
        // An item button was tapped (the item is the button; its tag is kItemTag + k).
        std::function<void(engine::Node* item)> itemTapped;
        // Item button k (from 1) of the panel being built was just made.
        std::function<void(int k)> itemMade;
    };

    // `host`: the scene layer the panel lives in; `panelReady`: the scene's input lock.
    ItemSubPanel(engine::Node& host, bool& panelReady, const Style& style, const Reader& reader);
    ItemSubPanel(const ItemSubPanel&) = delete;
    ItemSubPanel& operator=(const ItemSubPanel&) = delete;

    void setHooks(Hooks hooks);

    // ---- the panel's operations
    // Builds the panel of category c (0-based), replacing an open one, on its first page.
    void CreateSubPanel(int category);
    void SubPanelObjectInEffect(int page);
    void SubPanelObjectOutEffect(int page);
    void SubPanelPrevChangeObject(int page);
    void SubPanelNextChangeObject(int page);
    void SubPrevAction();
    void SubNextAction();
    void SubPanelCloseAction();

    // The tapped item wiggles: every other item's wiggle stops where it is (page effects
    // running on the items go on), the tapped one rotates to 5 degrees and back to -5, forever.
    void wiggleItem(engine::Node* item);
    // The wiggle used by the panel's items and the scenes' category buttons. An action with
    // kWiggleTag, so that stopping it leaves a page change running.
    static void startWiggle(engine::Node* node);
    static void stopWiggle(engine::Node* node);
    static constexpr int kWiggleTag = 0x5716;

    // Locks the scene's arrows and close button for half a second (panelReady false, then
    // true again from an action on `host`).
    static void holdLock(engine::Node& host, bool& panelReady);
    static constexpr float kLockTime = 0.5f;

    // ---- what the panel holds now (null and 0 when no panel is open)
    bool isOpen() const { return subPanelOpen; }
    int currentCategory() const { return currentCategory_; }
    // Items of the open panel (after the table's bound).
    int itemCount() const { return itemCount_; }
    // The last count read for category c when its panel was built (0 before).
    int itemTotal(int category) const;
    int page() const { return subPage; }
    // Items one page shows (n), after the clamps.
    int visibleItems() const { return visibleItems_; }
    bool isPagingNeeded() const { return subPagingNeeded != 0; }
    // Item `index` (from 0, that is item k = index + 1); null outside the open panel.
    engine::MenuItemImage* itemButton(int index) const;
    engine::Menu* itemMenu(int index) const;
    engine::Sprite* panel() const { return subPanel; }
    engine::Menu* prevMenu() const { return subPrevMenu; }
    engine::Menu* nextMenu() const { return subNextMenu; }
    engine::Menu* closeMenu() const { return subCloseMenu; }
    engine::MenuItemImage* prevButton() const { return subPrevButton; }
    engine::MenuItemImage* nextButton() const { return subNextButton; }
    engine::MenuItemImage* closeButton() const { return subCloseButton; }
    // Measured when the panel was built.
    float objectHeight() const { return SubPanel_ObjectHeight; }
    float panelHeight() const { return SubPanelHeight; }

private:
    void removeOpenPanel();
    void makeArrowsAndClose(engine::Vec2 prevAt, engine::Vec2 nextAt, engine::Vec2 closeAt);
    void makeItems(int category);
    void measureAndLayOut();
    // Tap sound and press effect of an arrow; the opposite arrow goes live; the lock holds.
    void pressArrow(engine::MenuItemImage* arrow, engine::Menu* opposite);
    bool isLive(const engine::Menu* menu) const;

    engine::Node& host;
    bool& panelReady;
    Style style;
    Reader reader;
    Hooks hooks;

    engine::Sprite* subPanel = nullptr;
    engine::MenuItemImage* subPrevButton = nullptr;
    engine::Menu* subPrevMenu = nullptr;
    engine::MenuItemImage* subNextButton = nullptr;
    engine::Menu* subNextMenu = nullptr;
    engine::MenuItemImage* subCloseButton = nullptr;
    engine::Menu* subCloseMenu = nullptr;
    bool subPanelOpen = false;
    int subPagingNeeded = 0;
    int currentCategory_ = 0;
    int itemCount_ = 0;
    int itemTotals[50] = {};
    int subPage = 0;
    int visibleItems_ = 0;
    float SubPanel_ObjectHeight = 0.0f;
    float SubPanelHeight = 0.0f;
    int SubPanel_TotalItemCanAdjust = 0;
    engine::MenuItemImage* itemButtons[kMaxItems] = {};
    engine::Menu* itemMenus[kMaxItems] = {};
};
