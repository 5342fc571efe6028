// Hands touches and the back key to menus and layers. A touch goes first to the menus, the
// topmost in drawing order first; a menu that claims it gets its moves and end and no layer
// ever sees it. Touches no menu claimed go to the layers that handle touches, in the order in
// which they switched touches on. The back key goes to every running layer that handles it.
// Only nodes of the running scene take part. Handlers may switch handling on or off, remove
// nodes and replace scenes while they are called.
#pragma once

#include <vector>

#include "engine/scene/Touch.h"

namespace engine {

class Layer;
class Menu;
class Node;

class TouchDispatcher {
public:
    TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A layer added again goes to the end: the order is the order of switching on.
    void addTouchLayer(Layer* layer);
    void removeTouchLayer(Layer* layer);
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);
    // Menus take part while they run (Menu::onEnter / onExit).
    void addMenu(Menu* menu);
    void removeMenu(Menu* menu);

    void touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);
    // A touch that will get no more events (its end was dropped): its menu lets it go
    // without calling any handler.
    void forgetTouch(const Touch& touch);
    void backKey();

    // The menu holding a touch, or null.
    Menu* claimingMenu(int touchId) const;
    // Whether `a` is drawn after (on top of) `b`.
    static bool isDrawnAfter(const Node* a, const Node* b);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatchToLayers(Touch& touch, Phase phase);
    // The end or the cancel of a touch: the menu that claimed it lets it go, or else the
    // layers get it.
    void lastEvent(Touch& touch, Phase phase);
    bool takeClaim(int touchId, Menu*& menu);
    void compact();

    std::vector<Layer*> touchLayers_;   // null where one left during a dispatch
    std::vector<Layer*> keypadLayers_;  // null where one left during a dispatch
    std::vector<Menu*> menus_;          // null where one left during a dispatch
    struct Claim {
        int touchId;
        Menu* menu;
    };
    std::vector<Claim> claims_;
    // Reused per event so that moves do not allocate.
    std::vector<Menu*> candidates_;
    TouchList touchList_;
    int dispatching_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
