/*
 * Calls nodes back every frame, at intervals or once, as update advances the clock. Each timer
 * sits in timers_, which owns it and fixes the calling order, and, while live, in byTarget_, which
 * finds a node's timers. Removal drops it from byTarget_ at once but only marks it in timers_;
 * compact then frees it, straight away outside a frame or at the end of a running one. Targets are
 * plain pointers, so a node's timers must be unscheduled before the node is destroyed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Elapsed times add up frame times; a timer due "now" must not slip a frame to rounding.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Scheduler::Scheduler() {
    timers_.reserve(64);
}

Scheduler::~Scheduler() {
    for (Timer* timer : timers_) delete timer;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval) {
    add(target, Kind::Repeat, key, std::move(callback), std::max(0.0f, interval));
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, Callback callback, float delay) {
    add(target, Kind::Once, key, std::move(callback), std::max(0.0f, delay));
}

void Scheduler::scheduleUpdate(Node* target) {
    // A second request keeps the existing timer, and so its place in the calling order.
    if (!target || find(target, Kind::Update, std::string()))
        return;
    add(target, Kind::Update, std::string(), nullptr, 0);
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Timer* timer = find(target, Kind::Update, std::string()))
        remove(timer);
}

void Scheduler::add(Node* target, Kind kind, const std::string& key, Callback callback,
                    double interval) {
    if (!target)
        return;
    if (kind != Kind::Update) {
        // An empty callback is refused before the old timer is touched, so a timer under the same
        // key keeps running.
        if (!callback)
            return;
        // One timer per key: Once and Repeat share the name space.
        unschedule(target, key);
    }
    auto* timer = new Timer{target, kind, key, std::move(callback), interval, 0.0, false};
    timers_.push_back(timer);
    byTarget_[target].push_back(timer);
}

Scheduler::Timer* Scheduler::find(const Node* target, Kind kind, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return nullptr;
    for (Timer* timer : it->second) {
        // Update timers carry an empty key, so the kind is what tells them from a named timer
        // whose key is empty.
        if (timer->kind == kind && (kind == Kind::Update || timer->key == key))
            return timer;
    }
    return nullptr;
}

void Scheduler::remove(Timer* timer) {
    // Counting one timer twice would make timerCount too low.
    if (timer->removed)
        return;
    timer->removed = true;
    ++removedCount_;
    auto it = byTarget_.find(timer->target);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        if (list.empty())
            byTarget_.erase(it);
    }
    // The timer object itself lives on until no callback can be running from it.
    if (!updating_)
        compact();
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* timer = find(target, Kind::Repeat, key))
        remove(timer);
    if (Timer* timer = find(target, Kind::Once, key))
        remove(timer);
}

void Scheduler::unscheduleAll(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return;
    std::vector<Timer*> list;
    list.swap(it->second);
    byTarget_.erase(it);
    for (Timer* timer : list) {
        timer->removed = true;
        ++removedCount_;
    }
    if (!updating_)
        compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, Kind::Repeat, key) || find(target, Kind::Once, key);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return find(target, Kind::Update, std::string()) != nullptr;
}

size_t Scheduler::timerCount() const {
    return timers_.size() - removedCount_;
}

void Scheduler::compact() {
    if (removedCount_ == 0)
        return;
    // remove_if tests each timer exactly once, so each marked one is deleted once. The survivors
    // keep their order, and erase drops the leftover slots without reading through them.
    auto live = std::remove_if(timers_.begin(), timers_.end(), [](Timer* timer) {
        if (!timer->removed)
            return false;
        delete timer;
        return true;
    });
    timers_.erase(live, timers_.end());
    removedCount_ = 0;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // New timers are appended and compaction waits, so indexes below this count keep naming the
    // same timers even when a callback grows the vector.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = timers_[i];
        // The removed flag is tested first because the target of a removed timer may already be
        // gone.
        if (timer->removed || !timer->target->isRunning())
            continue;
        Node* target = timer->target;
        float argument = dt;
        bool due = true;
        switch (timer->kind) {
            case Kind::Update:
                break;
            case Kind::Repeat:
                timer->elapsed += dt;
                if (timer->interval > 0) {
                    // With interval 0.5 and frames of 0.2, elapsed reaches 0.6 on the third frame:
                    // the callback gets 0.6 and 0.1 is carried over, so the next call comes two
                    // frames later.
                    due = timer->elapsed >= timer->interval - kTimeEpsilon;
                    if (due) {
                        argument = static_cast<float>(timer->elapsed);
                        // Subtracting keeps the rhythm; a long frame catches up one call a frame.
                        timer->elapsed -= timer->interval;
                    }
                }
                break;
            case Kind::Once:
                timer->elapsed += dt;
                due = timer->elapsed >= timer->interval - kTimeEpsilon;
                if (due) {
                    argument = static_cast<float>(timer->elapsed);
                    // Gone before the call, so the callback may schedule the same key again.
                    remove(timer);
                }
                break;
        }
        if (!due)
            continue;
        // The node stays alive through its own callback even if the callback removes it.
        target->retain();
        if (timer->kind == Kind::Update) {
            target->update(argument);
        } else {
            // A one-shot timer is already marked removed here, but its callback object still
            // exists because freeing waits for the end of the frame.
            timer->callback(argument);
        }
        target->release();
    }
    updating_ = false;
    compact();
}

}  // namespace engine
