/*
 * Turns progress into changes of a node and chains such changes together. Simple interval actions
 * such as MoveTo record the node's state when they start, and update(t) then sets an absolute
 * value for progress t, whatever frames came before. Sequence, Spawn and Repeat can run in two
 * ways: step(dt) spends frame time on their children, while update(t) serves the easing wrappers,
 * which drive an inner action by bent progress alone. In both ways startWithTarget comes first,
 * and stop clears target_, which is why target_ is tested again after calls that may run a
 * caller's function.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Gives up the creator's reference but keeps the concrete type for the caller. Whoever wants the
// action beyond the life of the autorelease pool must retain it, as the composites here do with
// their children.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// At t = 1 exactly `to`: from + (to - from) can miss it by a rounding step, and a finished
// "-to" action must leave the very value it was given (callers compare with it). Eased t
// beyond 1 (overshoot) still extrapolates.
float lerp(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

// Rounds to the nearest step and clamps before the cast, because eased progress can leave 0..1 and
// an out-of-range float to byte conversion is undefined. From 0 to 255 at t = 1.1 gives 280.5,
// which ends as 255 and does not wrap.
unsigned char lerpByte(unsigned char from, unsigned char to, float t) {
    const float value = std::round(lerp(from, to, t));
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
}

// Sets how far the back easings swing past their ends: with this value the curve dips to about
// -0.1, a tenth of the whole change.
constexpr float kBackOvershoot = 1.70158f;

// The chain of composite actions: start the action if it has not started (its first step
// takes t = 0 and no time), then spend `time` on it. `liveTarget` is the composite's own
// target member: an inner call may stop the composite, which nulls it, and then nothing more
// may run (false). On return `time` holds what is left when the action finished, and is
// unchanged when the action was done on its first step.
bool spend(FiniteTimeAction* action, bool& started, Node* target, Node* const& liveTarget,
           double& time) {
    // The flag is set before any call into the action, so a stop() that arrives from inside those
    // calls already sees it as started.
    if (!started) {
        started = true;
        action->startWithTarget(target);
        action->step(0.0f);
        // From here on the composite may have been stopped, and its children with it, so the
        // action must not be stepped again.
        if (!liveTarget)
            return false;
        // An action finished by its zero step used no time, so the caller can give the whole of
        // `time` to the next one. With no time to spend, the real step waits for the next frame.
        if (action->isDone() || time == 0)
            return true;
    }
    action->step(static_cast<float>(time));
    if (!liveTarget)
        return false;
    // An action with 0.2 s left that is given 0.5 s leaves 0.3 s for whatever follows it.
    if (action->isDone())
        time = action->getOverrun();
    return true;
}

}  // namespace

// ---- moves, scales, turns

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}
// The start is read here and not in create(), so a move later in a sequence begins where the
// earlier ones left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}
// Copies what was asked for and not the recorded start, so the copy can be started on another
// node.
MoveTo* MoveTo::clone() const {
    return MoveTo::create(duration_, end_);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// Sets start plus a share of delta and does not add to the current position. Two moves running on
// one node therefore overwrite each other and do not add up.
void MoveBy::update(float t) {
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}
MoveBy* MoveBy::clone() const {
    return MoveBy::create(duration_, delta_);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return autoreleased(new ScaleBy(duration, scale, scale));
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}
// The factor applies to the scale found at this moment, so repeated runs compound: a factor of 2
// run twice from scale 1 ends at 4.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // From scale 2 with factor 1.5 the end is 3, and halfway is 2.5. A start scale of 0 stays 0.
    if (target_)
        target_->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
}
ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(duration_, byX_, byY_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}
// From 350 to 10 degrees: the raw difference of -340 is wrapped to +20, rawEnd is 370, and finish_
// becomes 10 + 360 = 370. The node turns 20 degrees forward and not 340 back.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = std::fmod(end_ - start_, 360.0f);
    // A difference of exactly 180 or -180 is left as it is, so a half turn keeps the direction of
    // its sign.
    if (diff_ > 180.0f)
        diff_ -= 360.0f;
    if (diff_ < -180.0f)
        diff_ += 360.0f;
    // Where the turn ends: the angle asked for, moved by whole turns next to the start, so it
    // ends on that very value and not on start + diff, which rounding may leave a hair off.
    const float rawEnd = start_ + diff_;
    finish_ = end_ - 360.0f * std::round((end_ - rawEnd) / 360.0f);
}
void RotateTo::update(float t) {
    // The first update already writes the reduced start, so a node at 725 degrees continues from
    // 5, which looks the same but reads differently.
    if (target_)
        target_->setRotation(t == 1.0f ? finish_ : start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const {
    return RotateTo::create(duration_, end_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
// The angle is not reduced, so turns of more than 360 degrees are carried out in full: 720 makes
// two whole turns.
void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + by_ * t);
}
RotateBy* RotateBy::clone() const {
    return RotateBy::create(duration_, by_);
}

// ---- opacity and colour

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
// The fade runs from the opacity the node has now. FadeIn and FadeOut inherit this, so a FadeIn on
// a fully opaque node shows no change.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(lerpByte(from_, to_, t));
}
FadeTo* FadeTo::clone() const {
    return FadeTo::create(duration_, to_);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::clone() const {
    return FadeIn::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::clone() const {
    return FadeOut::create(duration_);
}

TintTo* TintTo::create(float duration, unsigned char r, unsigned char g, unsigned char b) {
    return autoreleased(new TintTo(duration, Color3B{r, g, b}));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
// The three channels are mixed and clamped separately, and opacity is left alone.
void TintTo::update(float t) {
    if (target_)
        target_->setColor(Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                                  lerpByte(from_.b, to_.b, t)});
}
TintTo* TintTo::clone() const {
    return TintTo::create(duration_, to_.r, to_.g, to_.b);
}

// ---- jumps

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_)
        return;
    // Each jump is a parabola of the given height over an equal share of the time.
    const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // With 2 jumps, t = 0.25 gives phase 0.5 and the full height, and t = 0.5 gives phase 0, back
    // on the base line. From t = 1 on the lift is forced to 0, since eased progress such as 1.05
    // would otherwise begin another jump.
    const float lift = t >= 1.0f ? 0.0f : height_ * 4.0f * phase * (1.0f - phase);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + lift));
}
JumpBy* JumpBy::clone() const {
    return JumpBy::create(duration_, delta_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}
// The base must run first because it records start_, from which the distance is worked out. It is
// worked out anew at each start, so a repeated JumpTo still lands on end_.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}
// Passes end_ and not delta_, which depends on where this action happened to start.
JumpTo* JumpTo::clone() const {
    return JumpTo::create(duration_, end_, height_, jumps_);
}

// ---- visibility

Blink* Blink::create(float duration, int times) {
    // A negative count becomes 0, which update() treats as no blinking at all.
    return autoreleased(new Blink(duration, std::max(0, times)));
}
// Remembers visibility before the first toggle. A node that was hidden at the start is hidden
// again at the end.
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_)
        return;
    // The test for 0 times also guards the division below.
    if (t >= 1.0f || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each of the `times` slices is off for its first half and on for the second.
    const float slice = 1.0f / static_cast<float>(times_);
    // With 2 times a slice is 0.5, so the node is hidden at t = 0.1, shown at 0.3, and hidden
    // again at 0.6.
    target_->setVisible(std::fmod(t, slice) > slice * 0.5f);
}
// A blink cut short may be in a hidden phase, so visibility is put back here. This must come
// before the base stop, which clears target_.
void Blink::stop() {
    if (target_)
        target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
Blink* Blink::clone() const {
    return Blink::create(duration_, times_);
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
DelayTime* DelayTime::clone() const {
    return DelayTime::create(duration_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
// Progress is ignored, as in the other instant actions here: the effect is complete whatever t is.
void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}
Show* Show::clone() const {
    return Show::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}
Hide* Hide::clone() const {
    return Hide::create();
}

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}
void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}
Place* Place::clone() const {
    return Place::create(position_);
}

// ---- calls

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
void CallFunc::update(float) {
    // An empty std::function would throw when called, so it is skipped. A stopped action has no
    // target and calls nothing.
    if (target_ && function_)
        function_();
}
// The copy holds its own std::function, but what a lambda captured by pointer or reference is
// still the same object and must outlive both actions.
CallFunc* CallFunc::clone() const {
    return CallFunc::create(function_);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}
void CallFuncN::update(float) {
    // The function may stop actions or remove this node, so nothing of this action is touched
    // after the call.
    if (target_ && function_)
        function_(target_);
}
CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(function_);
}

// ---- sequence

namespace {

// Keeps the given order and takes one reference for each entry. Leaving nulls out here lets the
// composites use their children without further checks. A Repeat whose create() returned null
// simply drops out of its sequence this way.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions,
                                         const char* owner) {
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s: a null action was left out", owner);
            continue;
        }
        action->retain();
        kept.push_back(action);
    }
    return kept;
}

// Gives back the references taken by retainAll. An action listed twice was retained twice and is
// released twice.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
    actions.clear();
}

// Needs its own null check because it sees the caller's list: the base constructor takes the
// duration before actions_ has been filled.
float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float sum = 0;
    for (FiniteTimeAction* action : actions) {
        if (action)
            sum += action->getDuration();
    }
    return sum;
}

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (action)
            longest = std::max(longest, action->getDuration());
    }
    return longest;
}

// The copies are autoreleased and not retained here, so the list must go straight to a create()
// that retains them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* action : actions) copies.push_back(action->clone());
    return copies;
}

}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(totalDuration(actions)), actions_(retainAll(actions, "Sequence")) {}
Sequence::~Sequence() {
    releaseAll(actions_);
}

// Only resets the position in the chain. The first child is started by the first step or update,
// and later ones when their turn comes, so that they see the node as their predecessors left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = false;
    overrun_ = 0;
}

// The first step ignores dt and advances by 0. Children that finish on their zero step still run
// in that frame, so a leading Show and the start of the move after it happen together.
void Sequence::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
        advance(0.0);
    } else {
        elapsed_ += dt;
        advance(dt);
    }
}

void Sequence::advance(double time) {
    // The target is copied for starting children, while target_ itself is passed by reference so
    // that spend() notices when it is cleared.
    Node* const owner = target_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!spend(action, started_, owner, target_, time))
            return;
        if (!action->isDone())
            return;
        // Stopped before moving on, so that the next child starts only after this one has cleaned
        // up.
        action->stop();
        ++current_;
        started_ = false;
    }
    // Reached only when the whole chain is done. An enclosing Sequence or Repeat reads this
    // through getOverrun() and spends it on what follows.
    overrun_ = time;
}

void Sequence::update(float t) {
    // Driven by progress (inside an easing) rather than by steps: finish what lies before
    // the time reached, and run the action it falls in.
    if (!target_ || actions_.empty())
        return;
    const double time = static_cast<double>(t) * duration_;
    double start = 0;
    // Finished children are not remembered by time, so the start of the current one is added up
    // from their durations.
    for (size_t i = 0; i < current_; ++i) start += actions_[i]->getDuration();
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!started_) {
            started_ = true;
            action->startWithTarget(target_);
        }
        const double length = action->getDuration();
        const bool last = current_ + 1 == actions_.size();
        // A child that ends within the epsilon counts as finished, so rounding does not hold it
        // just short of its end. The last child with a length takes all the remaining progress,
        // and children of no length fall through to be completed at once.
        if (length > 0 && (last || time < start + length - kActionTimeEpsilon)) {
            double local = (time - start) / length;
            // With two children of 1 s, t = 0.75 is 1.5 s, which gives the second a local progress
            // of 0.5. Only the first child may go below 0 and only the last beyond 1, so an easing
            // swings out at the ends and not at the joints.
            if (current_ > 0)
                local = std::max(0.0, local);
            if (!last)
                local = std::min(1.0, local);
            action->update(static_cast<float>(local));
            return;
        }
        // Brings a child to its exact end even if the progress jumped right over it, so the next
        // one starts from the right state.
        action->update(1.0f);
        if (!target_)
            return;
        action->stop();
        start += length;
        ++current_;
        started_ = false;
    }
}

// Goes by the children and not by elapsed time, so rounding in the summed duration can't cut off
// the last one. An empty sequence is done after its first step.
bool Sequence::isDone() const {
    return !firstTick_ && current_ >= actions_.size();
}

// Only the current child can be running: earlier ones were stopped when they finished and later
// ones have not been started.
void Sequence::stop() {
    if (started_ && current_ < actions_.size() && !actions_[current_]->isDone())
        actions_[current_]->stop();
    started_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    return Sequence::create(cloneAll(actions_));
}

// ---- spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), actions_(retainAll(actions, "Spawn")) {}
Spawn::~Spawn() {
    releaseAll(actions_);
}

// All children start from the same state of the node, before any of them has changed it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::step(float dt) {
    const bool first = firstTick_;
    if (first) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Finished children have been stopped already and are skipped, so shorter ones neither step
    // nor stop twice.
    for (FiniteTimeAction* action : actions_) {
        if (action->isDone())
            continue;
        action->step(first ? 0.0f : dt);
        // A child may have stopped this spawn, which also stopped its unfinished siblings, so the
        // loop must end here.
        if (!target_)
            return;
        if (action->isDone())
            action->stop();
    }
}

void Spawn::update(float t) {
    if (!target_)
        return;
    for (FiniteTimeAction* action : actions_) {
        const float length = action->getDuration();
        // The longest takes the progress as it is (easing may overshoot); shorter ones finish
        // early.
        float local = 1.0f;
        if (length >= duration_) {
            local = t;
        } else if (length > 0) {
            // With children of 1 and 2 s, t = 0.25 is 0.5 s: the shorter gets 0.5 and the longer
            // 0.25. The cap at 1 holds the shorter at its end for the rest of the time.
            local = std::min(1.0f, t * duration_ / length);
        }
        action->update(local);
        if (!target_)
            return;
    }
}

// Before the first step the answer is false even for an empty spawn, which is done right after it.
bool Spawn::isDone() const {
    if (firstTick_)
        return false;
    for (FiniteTimeAction* action : actions_) {
        if (!action->isDone())
            return false;
    }
    return true;
}

void Spawn::stop() {
    for (FiniteTimeAction* action : actions_) {
        if (!action->isDone())
            action->stop();
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    return Spawn::create(cloneAll(actions_));
}

// ---- repeats

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    // Checked before construction because the constructor already asks the action for its
    // duration.
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}
Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {
    inner_->retain();
}
Repeat::~Repeat() {
    inner_->release();
}

// The inner action is not started here but at the beginning of each round, so a relative action
// such as MoveBy builds on the round before.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
    overrun_ = 0;
}

// One long step can cover several rounds. With an inner action of 0.2 s and dt = 0.5, two rounds
// finish and the third begins with 0.1 s. With 0 times the loop is skipped and the inner action is
// not started.
void Repeat::step(float dt) {
    double time = 0;
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
        time = dt;
    }
    Node* const owner = target_;
    while (done_ < times_) {
        if (!spend(inner_, innerRunning_, owner, target_, time))
            return;
        if (!inner_->isDone())
            return;
        inner_->stop();
        innerRunning_ = false;
        ++done_;
    }
    // What the last round did not use goes to the action after this one.
    overrun_ = time;
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0)
        return;
    const double rounds = static_cast<double>(t) * times_;
    // With 4 times, t = 0.6 gives 2.4 rounds: two are completed and the third stands at 0.4. At t
    // >= 1 the last round is chosen, since the count itself would point past it. Negative eased
    // progress stays in round 0.
    const unsigned int round =
        t >= 1.0f ? times_ - 1 : static_cast<unsigned int>(std::max(0.0, std::floor(rounds)));
    // Rounds that the progress jumped over are still run to their end one by one, so a relative
    // inner action does not lose its share.
    while (done_ < round) {
        if (!innerRunning_)
            inner_->startWithTarget(target_);
        inner_->update(1.0f);
        if (!target_)
            return;
        inner_->stop();
        innerRunning_ = false;
        ++done_;
    }
    if (!innerRunning_) {
        innerRunning_ = true;
        inner_->startWithTarget(target_);
    }
    // The last round ends on exactly 1, so progress beyond 1 is not passed on to the inner action.
    inner_->update(t >= 1.0f ? 1.0f : static_cast<float>(rounds - round));
}

bool Repeat::isDone() const {
    return !firstTick_ && done_ >= times_;
}

void Repeat::stop() {
    if (innerRunning_ && !inner_->isDone())
        inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return Repeat::create(inner_->clone(), times_);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}
RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {
    inner_->retain();
}
RepeatForever::~RepeatForever() {
    inner_->release();
}

// Starting the inner action is left to the first step, which sees firstTick_ and passes started =
// false to spend().
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    firstTick_ = true;
    restartPending_ = false;
}

void RepeatForever::step(float dt) {
    // With an inner action of 1 s at 0.9 and dt = 0.3, the round ends, and the next one starts and
    // runs 0.2 s in this same step.
    double time = firstTick_ ? 0.0 : dt;
    bool started = !firstTick_ && !restartPending_;
    firstTick_ = false;
    restartPending_ = false;
    // A round of no length would end at once forever: one such round a step.
    const bool zeroLength = inner_->getDuration() <= kActionTimeEpsilon;
    Node* const owner = target_;
    for (;;) {
        if (!spend(inner_, started, owner, target_, time))
            return;
        if (!inner_->isDone())
            return;
        inner_->stop();
        started = false;
        // The next round begins in the same step with the time left over, so every round
        // lasts exactly its duration.
        if (zeroLength) {
            // Tells the next step to start the inner action afresh, because `started` is local and
            // is lost on return.
            restartPending_ = true;
            return;
        }
    }
}

// After a round of no length the inner action is done and already stopped, so it is not stopped a
// second time.
void RepeatForever::stop() {
    if (!inner_->isDone())
        inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(inner_->clone());
}

// ---- frame animation

Animation* Animation::create(const std::vector<std::string>& pictures, float delayPerUnit) {
    auto* animation = new Animation();
    animation->frames_ = pictures;
    // A negative delay would make the duration of an Animate negative.
    animation->delay_ = std::max(0.0f, delayPerUnit);
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}
// The duration is fixed here from the frame count: 5 pictures at 0.1 s last 0.5 s.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDelayPerUnit() *
                     static_cast<float>(animation->getFrames().size())),
      animation_(animation) {
    animation_->retain();
}
Animate::~Animate() {
    animation_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has this index, so the first update sets a picture even when it is frame 0.
    shownFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalPicture_ = sprite ? sprite->getName() : std::string();
    if (!sprite)
        log("Animate: \"%s\" is not a sprite; its frames are not shown", target->getName().c_str());
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    const int count = static_cast<int>(frames.size());
    // A frame begins exactly on its boundary despite the rounding of t.
    int frame = static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * count + 1e-4f));
    frame = std::min(frame, count - 1);
    // Sets the texture only when the frame changes, not on every update.
    if (frame == shownFrame_)
        return;
    shownFrame_ = frame;
    sprite->setTexture(frames[frame]);
}

// The picture is put back before the base stop clears the target. A cast of a null target gives
// null, so stopping again changes nothing.
void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && !originalPicture_.empty())
        sprite->setTexture(originalPicture_);
    ActionInterval::stop();
}

// The copy shares the Animation, while the shown frame and the original picture are its own.
Animate* Animate::clone() const {
    return Animate::create(animation_);
}

// ---- easing

namespace {

// Starts by moving backwards: at t = 0.5 it gives about -0.088, so the inner action is asked for
// progress below 0.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

// The mirror of backIn, equal to 1 - backIn(1 - t): at t = 0.5 it gives about 1.088, past the end,
// and then settles on 1.
float backOut(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    if (!action) {
        log("EaseBackIn: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseBackIn(action));
}
EaseBackIn::EaseBackIn(ActionInterval* inner)
    : ActionInterval(inner->getDuration()), inner_(inner) {
    inner_->retain();
}
EaseBackIn::~EaseBackIn() {
    inner_->release();
}
// The inner action is started but not stepped afterwards. It gets its progress only through
// update(), so a composite inside runs by its update() path.
void EaseBackIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}
void EaseBackIn::update(float t) {
    // The end is passed as exactly 1 because the curve may miss it by rounding, and lerp() lands
    // on the given value only at 1 itself.
    inner_->update(t >= 1.0f ? 1.0f : backIn(t));
}
// The inner action has its own target and clean-up, such as Blink's visibility, so it must be
// stopped along with the wrapper.
void EaseBackIn::stop() {
    inner_->stop();
    ActionInterval::stop();
}
EaseBackIn* EaseBackIn::clone() const {  // Every interval action clones to its own type.
    return EaseBackIn::create(static_cast<ActionInterval*>(inner_->clone()));
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!action) {
        log("EaseBackOut: no action to ease");
        return nullptr;
    }
    return autoreleased(new EaseBackOut(action));
}
EaseBackOut::EaseBackOut(ActionInterval* inner)
    : ActionInterval(inner->getDuration()), inner_(inner) {
    inner_->retain();
}
EaseBackOut::~EaseBackOut() {
    inner_->release();
}
void EaseBackOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}
void EaseBackOut::update(float t) {
    // Eased values above 1 reach the inner action well before the end, so it must accept progress
    // beyond its end value.
    inner_->update(t >= 1.0f ? 1.0f : backOut(t));
}
void EaseBackOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}
// The copy wraps its own clone of the inner action, so both wrappers can run at the same time
// without sharing progress.
EaseBackOut* EaseBackOut::clone() const {
    return EaseBackOut::create(static_cast<ActionInterval*>(inner_->clone()));
}

}  // namespace engine
