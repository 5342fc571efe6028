/*
 * Makes the offscreen GL context behind the host, passes size changes on to it, and saves a shot
 * by reading its screen framebuffer back at the context's current size.
 */
#include "hosts/headless/HeadlessHost.h"

#include "engine/render/Renderer.h"

namespace hosts {

std::unique_ptr<HeadlessHost> HeadlessHost::create(FrameSize size, std::string& error) {
    std::unique_ptr<HeadlessGLContext> context =
        HeadlessGLContext::create(size.width, size.height, error);
    if (!context)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it. The host takes over the
    // context and destroys it with itself.
    return std::unique_ptr<HeadlessHost>(new HeadlessHost(std::move(context)));
}

FrameSize HeadlessHost::frameSize() const {
    return {context_->width(), context_->height()};
}

void HeadlessHost::resize(FrameSize size) {
    context_->resize(size.width, size.height);
}

bool HeadlessHost::saveScreen(const std::string& path) {
    if (!context_->makeCurrent())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, context_->screenFramebuffer());
    const bool saved = engine::saveFramebufferPng(path, context_->width(), context_->height());
    // The engine's state cache did not see that binding.
    engine::forgetGLState();
    return saved;
}

}  // namespace hosts
