/*
 * Routes finger events to menus or touch layers, and the back key to keypad layers. A new touch is
 * offered to menus from the topmost drawn down; the first to accept claims the finger, and its
 * later events go to that menu while the claim stands. Unclaimed touches go to the registered
 * layers of the running scene. Handlers may add or remove receivers, so while dispatching_ is
 * above zero removal only blanks slots, and compact closes the gaps once the outermost dispatch
 * ends.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace engine {
namespace {

// Erasing during a dispatch would shift the slots under a loop that walks them by index, so the
// slot is set to null and swept later.
template <typename T>
void removeFrom(std::vector<T*>& list, T* item, bool dispatching, bool& needsCompaction) {
    for (T*& slot : list) {
        if (slot != item)
            continue;
        if (dispatching) {
            slot = nullptr;
            needsCompaction = true;
        }
    }
    if (!dispatching)
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

int depthOf(const Node* node) {
    int depth = 0;
    for (const Node* n = node->getParent(); n; n = n->getParent()) ++depth;
    return depth;
}

bool inRunningScene(const Node* node) {
    // Being marked running is not enough: the node's scene must also be the one the director
    // reports as running.
    return node->isRunning() && node->getScene() == Director::getInstance().getRunningScene();
}

// Holds one reference for the length of a handler call, so a handler that removes its own
// node does not destroy it under the caller.
class Hold {
public:
    explicit Hold(Node* node) : node_(node) { node_->retain(); }
    ~Hold() { node_->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Node* node_;
};

}  // namespace

TouchDispatcher::TouchDispatcher() {
    candidates_.reserve(16);
    touchList_.reserve(4);
    claims_.reserve(10);
}

bool TouchDispatcher::isDrawnAfter(const Node* a, const Node* b) {
    if (a == b)
        return false;
    // Climb to the same depth, remembering the node just below where each path stops.
    int depthA = depthOf(a), depthB = depthOf(b);
    const Node* x = a;
    const Node* y = b;
    const Node* belowX = nullptr;
    const Node* belowY = nullptr;
    // If a is at depth 4 and b at depth 2, x climbs two steps; belowX is then the child of x on
    // the path to a.
    for (; depthA > depthB; --depthA) {
        belowX = x;
        x = x->getParent();
    }
    for (; depthB > depthA; --depthB) {
        belowY = y;
        y = y->getParent();
    }
    if (x == y) {
        // One is an ancestor of the other: children of negative z are drawn before the parent.
        if (x == b)
            return belowX->getLocalZOrder() >= 0;  // a lies under b
        return belowY->getLocalZOrder() < 0;       // b lies under a
    }
    // The depths are equal, so both climb in step until they are siblings, or until both are roots
    // with a null parent.
    while (x->getParent() != y->getParent()) {
        x = x->getParent();
        y = y->getParent();
    }
    if (!x->getParent())
        return false;  // different trees: no order
    if (x->getLocalZOrder() != y->getLocalZOrder())
        return x->getLocalZOrder() > y->getLocalZOrder();
    return x->getOrderOfArrival() > y->getOrderOfArrival();
}

void TouchDispatcher::addTouchLayer(Layer* layer) {
    if (!layer)
        return;
    // Adding again moves the layer to the end of the hearing order. During a dispatch its old slot
    // turns null and the new one lies past the count the running loop took, so that loop does not
    // reach it.
    removeTouchLayer(layer);
    touchLayers_.push_back(layer);
}

void TouchDispatcher::removeTouchLayer(Layer* layer) {
    removeFrom(touchLayers_, layer, dispatching_ > 0, needsCompaction_);
}

void TouchDispatcher::addKeypadLayer(Layer* layer) {
    if (!layer)
        return;
    removeKeypadLayer(layer);
    keypadLayers_.push_back(layer);
}

void TouchDispatcher::removeKeypadLayer(Layer* layer) {
    removeFrom(keypadLayers_, layer, dispatching_ > 0, needsCompaction_);
}

void TouchDispatcher::addMenu(Menu* menu) {
    if (!menu || std::find(menus_.begin(), menus_.end(), menu) != menus_.end())
        return;
    menus_.push_back(menu);
}

void TouchDispatcher::removeMenu(Menu* menu) {
    removeFrom(menus_, menu, dispatching_ > 0, needsCompaction_);
    // Claims go at once, even during a dispatch, so later events of those fingers reach the layers
    // and not the removed menu.
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [menu](const Claim& claim) { return claim.menu == menu; }),
                  claims_.end());
}

Menu* TouchDispatcher::claimingMenu(int touchId) const {
    for (const Claim& claim : claims_) {
        if (claim.touchId == touchId)
            return claim.menu;
    }
    return nullptr;
}

bool TouchDispatcher::takeClaim(int touchId, Menu*& menu) {
    for (auto it = claims_.begin(); it != claims_.end(); ++it) {
        if (it->touchId != touchId)
            continue;
        // The out parameter is written only when a claim is found; taking it ends the claim.
        menu = it->menu;
        claims_.erase(it);
        return true;
    }
    return false;
}

void TouchDispatcher::compact() {
    // The counter is a depth: a handler that triggers another dispatch leaves the sweep to the
    // outer one, whose loop still relies on its slots.
    if (dispatching_ > 0 || !needsCompaction_)
        return;
    needsCompaction_ = false;
    touchLayers_.erase(std::remove(touchLayers_.begin(), touchLayers_.end(), nullptr),
                       touchLayers_.end());
    keypadLayers_.erase(std::remove(keypadLayers_.begin(), keypadLayers_.end(), nullptr),
                        keypadLayers_.end());
    menus_.erase(std::remove(menus_.begin(), menus_.end(), nullptr), menus_.end());
}

void TouchDispatcher::touchBegan(Touch& touch) {
    forgetTouch(touch);  // a stale claim of the same finger
    ++dispatching_;
    candidates_.clear();
    for (Menu* menu : menus_) {
        if (menu && menu->canClaimTouches())
            candidates_.push_back(menu);
    }
    // Used as the less-than, isDrawnAfter puts the menu drawn last, the one on top, first in line.
    std::sort(candidates_.begin(), candidates_.end(), isDrawnAfter);
    for (Menu* menu : candidates_) {
        Hold hold(menu);
        if (menu->touchBegan(touch)) {
            // From here the finger belongs to this menu by its id, and the layers do not hear that
            // the touch began.
            claims_.push_back(Claim{touch.id, menu});
            --dispatching_;
            compact();
            return;
        }
    }
    dispatchToLayers(touch, Phase::Began);
    --dispatching_;
    compact();
}

void TouchDispatcher::touchMoved(Touch& touch) {
    // The claim holds wherever the finger moves; the end, a cancel, a new touch with that id or
    // the menu's removal drops it.
    if (Menu* menu = claimingMenu(touch.id)) {
        ++dispatching_;
        {
            Hold hold(menu);
            menu->touchMoved(touch);
        }
        --dispatching_;
        compact();
        return;
    }
    ++dispatching_;
    dispatchToLayers(touch, Phase::Moved);
    --dispatching_;
    compact();
}

void TouchDispatcher::touchEnded(Touch& touch) {
    lastEvent(touch, Phase::Ended);
}

void TouchDispatcher::touchCancelled(Touch& touch) {
    lastEvent(touch, Phase::Cancelled);
}

void TouchDispatcher::lastEvent(Touch& touch, Phase phase) {
    ++dispatching_;
    Menu* menu = nullptr;
    if (takeClaim(touch.id, menu)) {
        Hold hold(menu);
        if (phase == Phase::Ended) {
            menu->touchEnded(touch);
        } else {
            menu->touchCancelled(touch);
        }
    } else {
        dispatchToLayers(touch, phase);
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::forgetTouch(const Touch& touch) {
    Menu* menu = nullptr;
    if (takeClaim(touch.id, menu))
        menu->touchCancelled(touch);
}

void TouchDispatcher::dispatchToLayers(Touch& touch, Phase phase) {
    touchList_.clear();
    touchList_.push_back(&touch);
    // Layers switched on during this event hear the next one.
    const size_t count = touchLayers_.size();
    for (size_t i = 0; i < count; ++i) {
        Layer* layer = touchLayers_[i];
        // A slot is null when a handler removed its layer during a dispatch. Layers of other
        // scenes stay registered but are passed over.
        if (!layer || !inRunningScene(layer))
            continue;
        Hold hold(layer);
        switch (phase) {
            case Phase::Began:
                layer->onTouchesBegan(touchList_);
                break;
            case Phase::Moved:
                layer->onTouchesMoved(touchList_);
                break;
            case Phase::Ended:
                layer->onTouchesEnded(touchList_);
                break;
            case Phase::Cancelled:
                layer->onTouchesCancelled(touchList_);
                break;
        }
    }
}

void TouchDispatcher::backKey() {
    ++dispatching_;
    // There is no claiming here: the keypad layers of the running scene hear the key in the order
    // they were added, and layers added meanwhile wait for the next press.
    const size_t count = keypadLayers_.size();
    for (size_t i = 0; i < count; ++i) {
        Layer* layer = keypadLayers_[i];
        if (!layer || !inRunningScene(layer))
            continue;
        Hold hold(layer);
        layer->onBackKey();
    }
    --dispatching_;
    compact();
}

}  // namespace engine
