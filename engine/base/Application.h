// The application run loop's callbacks. The game derives from it; hosts call it.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Called by run(): the launch sequence. Returns false when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Starts the run loop: runs the launch callback once (later calls return at once). Frames
    // are then driven by the host through Director::mainLoop. 0 when the launch succeeded.
    int run();
    bool hasLaunched() const { return launched_; }

private:
    static Application* instance_;
    bool launched_ = false;
};

}  // namespace engine
