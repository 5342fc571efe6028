// Named notifications with an optional object; observers are keyed by their target.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& getInstance();

    void addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Safe against observers that add or remove observers while being called.
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Traces nothing; hosts that want to see posts can observe.
    int observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* target;
        std::string name;
        Handler handler;
        bool removed;
    };
    // Observers are only marked while a post runs; they leave the list once none does.
    void dropRemoved();

    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace engine
