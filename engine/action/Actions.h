// The action set. Every create() returns an autoreleased action; run it with Node::runAction.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Only the end point is known at creation. The constructor leaves start_ at its default value, so
// the path has no meaningful start until the action has been given a target.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float d, Vec2 end) : ActionInterval(d), end_(end) {}
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    // delta_ is a distance, not a place, so the same action can run on nodes that stand at
    // different points.
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // The one constructor wants a factor for each axis, so a uniform scale has to arrive here as
    // the same value twice.
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    // The start values default to 1 but the ends have no default, so a constructor added here must
    // set both.
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;

protected:
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    float startX_ = 1, startY_ = 1, byX_, byY_;
};

// The short way round: the start is reduced into (-360, 360) by fmod and the difference
// wrapped into [-180, 180].
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float d, float deg) : ActionInterval(d), end_(deg) {}
    // By the rule above, a turn from 350 to 10 degrees has a difference of -340, wrapped to 20, so
    // the node goes 20 degrees forward and not 340 back. A start of 730 is first reduced to 10.
    float start_ = 0, end_, diff_ = 0, finish_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    // The angle is stored as given, without the wrapping RotateTo applies: 720 stays 720 here.
    RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
    float start_ = 0, by_;
};

class FadeTo : public ActionInterval {
public:
    // The opacity is one byte, so a larger argument wraps on conversion: 256 arrives as 0.
    static FadeTo* create(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float d, unsigned char to) : ActionInterval(d), to_(to) {}
    unsigned char from_ = 255, to_;
};

// Fixes the end at 255 and inherits startWithTarget and update, so it runs exactly as a FadeTo
// would. Only clone is overridden, so that a copy can be had as a FadeIn.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

protected:
    // The counterpart of FadeIn: the same inherited run, with the end fixed at 0.
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, unsigned char r, unsigned char g, unsigned char b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
    Color3B from_, to_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;

protected:
    // Also the base of JumpTo, whose run uses these members, so a change to what delta_ means
    // reaches both classes.
    JumpBy(float d, Vec2 delta, float h, int n)
        : ActionInterval(d), delta_(delta), height_(h), jumps_(n) {}
    Vec2 start_, delta_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;

protected:
    // The distance depends on where the target stands, so the base gets a default delta for now.
    // The inherited update knows nothing of end_, which leaves startWithTarget as the place to
    // turn it into delta_: from (10, 0) to (110, 0) the delta is (100, 0).
    JumpTo(float d, Vec2 end, float h, int n) : JumpBy(d, Vec2(), h, n), end_(end) {}
    Vec2 end_;
};

// Toggles visibility `times` times over the duration and restores the original visibility at the
// end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The manager stops finished actions as well as those removed early, so both ways lead through
    // here. A target being destroyed is the exception: forgetTarget releases its actions without
    // stopping them.
    void stop() override;
    Blink* clone() const override;

protected:
    Blink(float d, int times) : ActionInterval(d), times_(times) {}
    int times_;
    bool originalVisible_ = true;
};

// Overrides neither startWithTarget nor update, so the duration is all it adds. Placed between two
// actions of a Sequence, it keeps them apart by that time.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;

protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

class Show : public ActionInstant {
public:
    // Takes no arguments and stores nothing, so the whole effect lies in update.
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

// An instant move.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;
    Place* clone() const override;

protected:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

// Calls a function (a member of the layer, as a lambda), with or without the node.
class CallFunc : public ActionInstant {
public:
    // std::function does not retain what a lambda captures as a raw pointer or by reference, so
    // such an object has to outlive the last call.
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    explicit CallFunc(std::function<void()> f) : function_(std::move(f)) {}
    std::function<void()> function_;
};

class CallFuncN : public ActionInstant {
public:
    // The function is handed the node when it is called, so one function can serve several nodes
    // without capturing them.
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;

protected:
    explicit CallFuncN(std::function<void(Node*)> f) : function_(std::move(f)) {}
    std::function<void(Node*)> function_;
};

// One after the other. Its duration is the sum.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // For a list built at run time; the overload above takes a braced list. With actions of 1, 0.5
    // and 2 seconds the whole lasts 3.5.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    double getOverrun() const override { return overrun_; }
    void stop() override;
    // Actions keep their running state in themselves (MoveTo::start_, Blink::originalVisible_), so
    // one object can't serve two chains running at once. A second chain needs its own copies.
    Sequence* clone() const override;

protected:
    Sequence(const std::vector<FiniteTimeAction*>& actions);
    // Runs the chain from the current action with `time` to spend.
    void advance(double time);
    // The vector holds raw pointers and doesn't touch their reference counts, so each entry added
    // or dropped needs its own retain or release.
    std::vector<FiniteTimeAction*> actions_;  // retained
    // Belongs together with started_: moving on to the next action without clearing the flag would
    // pass that action off as started, and its startWithTarget would be skipped.
    size_t current_ = 0;
    bool started_ = false;  // whether actions_[current_] has been started
    double overrun_ = 0;
};

// Together; ends with the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // With actions of 1 and 3 seconds the whole lasts 3, and the shorter one is over for the last
    // 2.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    Spawn* clone() const override;

protected:
    Spawn(const std::vector<FiniteTimeAction*>& actions);
    // There is no current index as in Sequence, since the actions run side by side. getOverrun
    // isn't overridden either, so the inherited one answers for a Spawn.
    std::vector<FiniteTimeAction*> actions_;  // retained
};

class Repeat : public ActionInterval {
public:
    // The count is unsigned, so a negative argument turns into a huge number of rounds.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    double getOverrun() const override { return overrun_; }
    void stop() override;
    Repeat* clone() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned int times);
    // One object serves every round, so it has to be started anew each time, and what it recorded
    // at the start of one round doesn't last into the next.
    FiniteTimeAction* inner_;  // retained
    unsigned int times_;
    unsigned int done_ = 0;
    bool innerRunning_ = false;
    double overrun_ = 0;
};

// Derives from Action directly and not from FiniteTimeAction, so it can't be passed to Sequence,
// Spawn or Repeat: an action without an end has no duration to add up.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // The manager therefore never sees it finish; it runs until it is removed or its target is
    // forgotten.
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;

protected:
    explicit RepeatForever(FiniteTimeAction* action);
    FiniteTimeAction* inner_;  // retained
    bool firstTick_ = true;
    bool restartPending_ = false;  // a round ended; the next starts with the next step
};

// Frames of pictures (through the texture cache) with a delay per frame; the sprite keeps
// the last frame unless told to restore the original picture.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<std::string>& pictures, float delayPerUnit);
    // Refers into this object, so a caller that keeps the reference must keep the animation alive
    // too.
    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

protected:
    Animation() = default;
    std::vector<std::string> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

// The progress of a run is kept here and not in the Animation, so several Animate actions can
// share one Animation.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;

protected:
    explicit Animate(Animation* animation);
    Animation* animation_;  // retained
    // -1 equals no frame index, so even frame 0 counts as a change at the start.
    int shownFrame_ = -1;
    std::string originalPicture_;
};

// Easing wrappers, overshoot 1.70158.
class EaseBackIn : public ActionInterval {
public:
    // With an overshoot the eased value leaves the range from 0 to 1 on the way, so the wrapped
    // action has to cope with values outside it.
    static EaseBackIn* create(ActionInterval* action);
    ~EaseBackIn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseBackIn* clone() const override;

protected:
    explicit EaseBackIn(ActionInterval* inner);
    ActionInterval* inner_;  // retained
};

// Like EaseBackIn it overrides update but not step: its own time runs on evenly, and only the
// value passed on is bent.
class EaseBackOut : public ActionInterval {
public:
    static EaseBackOut* create(ActionInterval* action);
    ~EaseBackOut() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseBackOut* clone() const override;

protected:
    explicit EaseBackOut(ActionInterval* inner);
    ActionInterval* inner_;  // retained
};

}  // namespace engine
