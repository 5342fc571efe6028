// Steps the actions of every node once a frame. A node's actions wait while the node is not
// running (not in a running scene) and go on where they stopped when it enters.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target (its first step comes with the next
    // update). An action that already runs (on any node) is left alone, with a log line.
    void addAction(Action* action, Node* target);
    // Removing stops the action (Action::stop) and releases it.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // For a target being destroyed: releases its actions without stopping them (stopping
    // would touch the dying node).
    void forgetTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActions(const Node* target) const;
    // Actions held for all targets.
    size_t actionCount() const;

    // One frame: steps every action of every running target by dt, in the order they were
    // added; finished actions are stopped and released. Actions added during the frame take
    // their first step in the next one. Actions may stop actions and remove nodes, their own
    // included.
    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // retained; null where one was removed during update
        bool removed;
        bool hasHoles;
    };
    Element* elementFor(const Node* target) const;
    void releaseRemoved(Action* action);
    // Empties the action's slot in `element`, stops the action and releases it.
    void stopAndRemove(Element& element, Action*& slot);
    void compact();

    std::vector<Element*> elements_;  // in the order targets got their first action
    std::unordered_map<const Node*, Element*> byTarget_;
    // Removed while update runs: released once no step of theirs can still be running.
    std::vector<Action*> graveyard_;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace engine
