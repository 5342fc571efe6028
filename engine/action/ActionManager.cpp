/*
 * Steps running actions once per update() and holds a reference to them from addAction() until
 * they finish or are removed. Actions are grouped in one Element per target node, listed in
 * elements_ for stepping and in byTarget_ for lookup. Removal only empties a slot or marks an
 * element. While updating_ is set, the release waits in graveyard_ and the erasing waits for
 * compact(), so the loops in update() keep valid indexes and pointers.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() {
    elements_.reserve(64);
    graveyard_.reserve(64);
}

ActionManager::~ActionManager() {
    for (Element* element : elements_) {
        for (Action* action : element->actions) {
            if (action)
                action->release();
        }
        delete element;
    }
    for (Action* action : graveyard_) action->release();
}

ActionManager::Element* ActionManager::elementFor(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target)
        return;
    // A running action is bound to its node; a second run (anywhere) needs a clone.
    if (action->getTarget()) {
        log("An action that is running was run again; run a clone of it instead");
        return;
    }
    Element* element = elementFor(target);
    if (!element) {
        element = new Element{target, {}, false, false};
        elements_.push_back(element);
        byTarget_.emplace(target, element);
    }
    // This reference is given back by releaseRemoved() or the destructor. The action is listed
    // before it starts, so a lookup made from startWithTarget() already finds it.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// During an update the action may be the one whose step() is still on the stack, so its release is
// put off until the loop ends.
void ActionManager::releaseRemoved(Action* action) {
    if (updating_) {
        graveyard_.push_back(action);
    } else {
        action->release();
    }
}

// stop() may reach game code (a node's setters): the action is out of its slot before it stops.
void ActionManager::stopAndRemove(Element& element, Action*& slot) {
    Action* action = slot;
    slot = nullptr;
    element.hasHoles = true;
    needsCompaction_ = true;
    action->stop();
    releaseRemoved(action);
}

// The element is found through the action's own target, so an action that never started or has
// already stopped is ignored.
void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Element* element = elementFor(action->getTarget());
    if (!element)
        return;
    auto& actions = element->actions;
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end())
        return;
    stopAndRemove(*element, *it);
    if (!updating_)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = elementFor(target);
    if (!element)
        return;
    for (Action*& action : element->actions) {
        if (action && action->getTag() == tag) {
            // Outside an update this call can compact the list and delete the element, so the loop
            // must not go on after it.
            removeAction(action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = elementFor(target);
    if (!element)
        return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i])
            stopAndRemove(*element, element->actions[i]);
    }
    if (!updating_)
        compact();
}

// Drops the node's actions without calling stop(). The map entry goes at once, so a later
// addAction() for the same address gets a new element.
void ActionManager::forgetTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return;
    Element* element = it->second;
    byTarget_.erase(it);
    element->removed = true;
    needsCompaction_ = true;
    for (Action*& action : element->actions) {
        if (!action)
            continue;
        Action* gone = action;
        action = nullptr;
        releaseRemoved(gone);
    }
    if (!updating_)
        compact();
}

// Finished actions are passed over even while they still hold a slot: an ActionInstant is done
// before it acts, so it can't be found by tag from its own update().
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = elementFor(target);
    if (!element)
        return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag && !action->isDone())
            return action;
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActions(const Node* target) const {
    const Element* element = elementFor(target);
    if (!element)
        return 0;
    int count = 0;
    for (Action* action : element->actions) {
        if (action && !action->isDone())
            ++count;
    }
    return count;
}

// Counts filled slots, including finished actions not yet removed.
size_t ActionManager::actionCount() const {
    size_t count = 0;
    for (const Element* element : elements_) {
        for (Action* action : element->actions) count += action ? 1 : 0;
    }
    return count;
}

void ActionManager::compact() {
    if (!needsCompaction_)
        return;
    needsCompaction_ = false;
    auto gone = std::remove_if(elements_.begin(), elements_.end(), [this](Element* element) {
        if (element->hasHoles) {
            auto& actions = element->actions;
            actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
            element->hasHoles = false;
        }
        // Elements already marked removed must not erase by target here, since that key may now
        // belong to a newer element.
        if (!element->removed && element->actions.empty()) {
            byTarget_.erase(element->target);
            element->removed = true;
        }
        if (!element->removed)
            return false;
        delete element;
        return true;
    });
    elements_.erase(gone, elements_.end());
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements appended during the loop wait for the next update.
    const size_t elementCount = elements_.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e];
        if (element->removed || !element->target->isRunning())
            continue;
        Node* target = element->target;
        // Alive until its actions are stepped, even if one of them removes it.
        target->retain();
        // With actions A, B, C, if A's step removes B, slot 1 becomes null and C is still stepped
        // at index 2.
        const size_t actionCount = element->actions.size();
        for (size_t i = 0; i < actionCount && !element->removed; ++i) {
            Action* action = element->actions[i];
            if (!action)
                continue;
            action->step(dt);
            // The step may have removed the action (or all of them) through the node.
            if (element->removed || element->actions[i] != action)
                continue;
            // A 0.5 s interval stepped by 0.25 reaches elapsed 0, 0.25, 0.5 and is removed in its
            // third update.
            if (action->isDone())
                stopAndRemove(*element, element->actions[i]);
        }
        target->release();
    }
    // Cleared before the releases, so a removal they trigger releases directly instead of growing
    // graveyard_ while it is being walked.
    updating_ = false;
    for (Action* action : graveyard_) action->release();
    graveyard_.clear();
    compact();
}

}  // namespace engine
