#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float /*t*/) {}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    if (isDone()) {
        update(1.0f);
        return;
    }
    // Not done means elapsed < duration; an overrun handed on may leave it a hair below 0.
    update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
}

bool ActionInterval::isDone() const {
    return !firstTick_ && elapsed_ >= duration_ - kActionTimeEpsilon;
}

double ActionInterval::getOverrun() const {
    return elapsed_ - duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    if (done_)
        return;
    // Done before acting: the action (a call) may stop or restart itself.
    done_ = true;
    update(1.0f);
}

}  // namespace engine
