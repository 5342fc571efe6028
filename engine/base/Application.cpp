#include "engine/base/Application.h"

#include "engine/base/Log.h"

namespace engine {

Application* Application::instance_ = nullptr;

Application::Application() {
    if (instance_)
        log("A second application object replaces the first");
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this)
        instance_ = nullptr;
}

Application* Application::getInstance() {
    return instance_;
}

int Application::run() {
    // Later surfaces only restore graphics state; the launch sequence runs once per process.
    if (launched_)
        return 0;
    launched_ = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine
