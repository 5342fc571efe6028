// The headless back end of the host interface: an offscreen GL context on Mesa's software
// renderer, and a simulated clock that advances one frame interval per frame shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "hosts/shared/HeadlessGL.h"
#include "hosts/shared/Host.h"

namespace hosts {

class HeadlessHost : public Host {
public:
    // Null, with the reason in `error`, when no GL context can be made.
    static std::unique_ptr<HeadlessHost> create(FrameSize size, std::string& error);

    FrameSize frameSize() const override;
    GLuint screenFramebuffer() const override { return context_->screenFramebuffer(); }
    bool makeCurrent() override { return context_->makeCurrent(); }
    void beginFrame() override { ++framesBegun_; }
    // Hands the frame to the GL driver, as a swap would: the software renderer otherwise
    // keeps queueing frames it has not drawn yet.
    void present() override { glFlush(); }
    // Frames begun times the frame interval: what happens during a frame carries the time the
    // engine's clock reaches in it (its timers fire by that clock); between frames, the time
    // of the frames run so far. Launch is at 0.
    double now() const override {
        return static_cast<double>(framesBegun_) *
               engine::Director::getInstance().getAnimationInterval();
    }

    // A new screen of the new size, black until the next frame is drawn.
    void resize(FrameSize size);
    // Saves what the screen holds now (the last frame drawn) as a PNG.
    bool saveScreen(const std::string& path);
    // A 64-bit hash of the screen's pixels (RGBA as read back); 0 when they cannot be read.
    unsigned long long hashScreen();

private:
    explicit HeadlessHost(std::unique_ptr<HeadlessGLContext> context)
        : context_(std::move(context)) {}

    std::unique_ptr<HeadlessGLContext> context_;
    std::vector<unsigned char> pixels_;  // read back for hashScreen
    unsigned long long framesBegun_ = 0;
};

}  // namespace hosts
