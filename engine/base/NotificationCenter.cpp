/*
 * Keeps one flat list of observers and calls the matching ones in the order they were added.
 * Removal first marks entries, and the list is compacted only when no post is running, because a
 * post walks it by index. Posts may nest, so a depth counter lets the outermost one do the
 * compacting.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler) {
    for (const Observer& o : observers_) {
        // A removed entry is no duplicate, so a handler can remove its target and add it again
        // during a post; the new entry lies past that post's count.
        if (!o.removed && o.target == target && o.name == name)
            return;  // once per target and name
    }
    observers_.push_back(Observer{target, name, std::move(handler), false});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (Observer& o : observers_) {
        if (o.target == target && o.name == name)
            o.removed = true;
    }
    if (posting_ == 0)
        dropRemoved();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (Observer& o : observers_) {
        if (o.target == target)
            o.removed = true;
    }
    if (posting_ == 0)
        dropRemoved();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    // Observers added while posting hear the next post, not this one.
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        // The flag is read afresh for each entry, so an observer removed by an earlier handler in
        // this post is not called.
        if (observers_[i].removed || observers_[i].name != name)
            continue;
        // A copy: the handler may remove itself, or add observers that move the vector.
        Handler handler = observers_[i].handler;
        handler(object);
    }
    if (--posting_ == 0)
        dropRemoved();
}

void NotificationCenter::dropRemoved() {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(
        std::count_if(observers_.begin(), observers_.end(),
                      [&](const Observer& o) { return !o.removed && o.name == name; }));
}

}  // namespace engine
