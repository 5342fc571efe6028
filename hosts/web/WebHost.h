// The web page's back end of the host interface: a WebGL 1 context on the page's canvas
// (through emscripten's EGL, so the engine sees a current GL ES 2.0 context as it does
// everywhere), shown by the browser after each animation frame. The clock counts frames, as
// the headless runner's does, so the page's trace carries the same times.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Director.h"
#include "hosts/shared/Host.h"

namespace hosts {

class WebHost : public Host {
public:
    // Null, with the reason in `error`, when the browser gives no WebGL context.
    static std::unique_ptr<WebHost> create(std::string& error);

    // The canvas's drawing buffer in pixels.
    FrameSize frameSize() const override;
    GLuint screenFramebuffer() const override { return 0; }
    bool makeCurrent() override;
    void beginFrame() override { ++framesBegun_; }
    // The browser shows the canvas when the animation frame returns.
    void present() override {}
    double now() const override {
        return static_cast<double>(framesBegun_) *
               engine::Director::getInstance().getAnimationInterval();
    }

    // A drawing buffer of another size (the page resized, or a script's `surface`).
    void resize(FrameSize size);

private:
    WebHost() = default;

    void* display_ = nullptr;  // EGLDisplay
    void* surface_ = nullptr;  // EGLSurface
    void* context_ = nullptr;  // EGLContext
    unsigned long long framesBegun_ = 0;
};

}  // namespace hosts
