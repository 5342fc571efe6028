// The director's timers: per node, keyed by name. A node's timers count only while the node
// is running (in a running scene); they wait otherwise.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every `interval` seconds (0: every frame), forever. A key scheduled again replaces its
    // timer. The callback gets the time since its last call.
    void schedule(Node* target, const std::string& key, Callback callback, float interval);
    // Once, `delay` seconds from now (counting only while the target runs).
    void scheduleOnce(Node* target, const std::string& key, Callback callback, float delay);
    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void unschedule(Node* target, const std::string& key);
    // Every timer of the target, its update included.
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    bool isUpdateScheduled(const Node* target) const;
    // Live timers (updates included).
    size_t timerCount() const;

    // One frame: every due timer of a running target, in the order they were scheduled.
    // Timers made during the frame start with the next one. Callbacks may schedule,
    // unschedule and remove nodes, themselves included.
    void update(float dt);

private:
    enum class Kind { Update, Repeat, Once };
    struct Timer {
        Node* target;
        Kind kind;
        std::string key;
        Callback callback;
        double interval;
        double elapsed;
        bool removed;
    };
    void add(Node* target, Kind kind, const std::string& key, Callback callback, double interval);
    Timer* find(const Node* target, Kind kind, const std::string& key) const;
    void remove(Timer* timer);
    void compact();

    std::vector<Timer*> timers_;  // in the order they were scheduled
    std::unordered_map<const Node*, std::vector<Timer*>> byTarget_;  // live timers only
    bool updating_ = false;
    size_t removedCount_ = 0;
};

}  // namespace engine
