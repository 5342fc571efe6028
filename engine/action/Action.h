// Actions: changes of a node over time, stepped once a frame by the action manager.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    // Unbinds it (the target becomes null); composite actions check for that after each inner
    // step, since an inner action may stop them.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t);
    virtual bool isDone() const = 0;
    // A fresh copy that has not started (for sequences and repeats that run it again).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not retained: the node owns its actions through the manager
    int tag_ = -1;
};

// Elapsed times add up frame times: an action due "now" must not slip a frame to rounding,
// so it counts as finished once elapsed >= duration - kActionTimeEpsilon.
constexpr double kActionTimeEpsilon = 1e-6;

// An action with a duration. The first step applies t = 0 and uses no time; later steps add
// dt and apply min(1, elapsed / duration); done once elapsed >= duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;
    // Time of the finishing step beyond the end: sequences and repeats hand it on to the
    // next action, so a chain ends on the same frame as one action of the total duration.
    virtual double getOverrun() const { return 0; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getOverrun() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit ActionInterval(float duration);
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Acts on its first step and is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() = default;
    bool done_ = false;
};

}  // namespace engine
