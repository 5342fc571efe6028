/*
 * Hosts the engine without a window by owning a GL context and reading its screen framebuffer
 * back, as a PNG or as a hash. Both readers make the context current, bind that framebuffer, read
 * it, then have the engine forget its cached GL state. The size is kept only in the context, so a
 * read after a resize uses the new one.
 */
#include "hosts/headless/HeadlessHost.h"

#include <vector>

#include "engine/render/Renderer.h"

namespace hosts {

std::unique_ptr<HeadlessHost> HeadlessHost::create(FrameSize size, std::string& error) {
    std::unique_ptr<HeadlessGLContext> context =
        HeadlessGLContext::create(size.width, size.height, error);
    if (!context)
        return nullptr;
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

// Returns 0 when the context cannot be made current, so callers should not take 0 for a picture's
// hash.
unsigned long long HeadlessHost::hashScreen() {
    if (!context_->makeCurrent())
        return 0;
    // The cast comes first so the whole product is computed in size_t; 768 x 1024 gives 3145728
    // bytes.
    const size_t bytes = static_cast<size_t>(context_->width()) * context_->height() * 4;
    pixels_.resize(bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, context_->screenFramebuffer());
    // Rows must be packed without padding to fit the buffer: under an alignment of 8, a 3-pixel
    // row of 12 bytes would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, context_->width(), context_->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.data());
    engine::forgetGLState();
    // FNV-1a, a byte at a time: the pixels exactly, nothing rounded.
    unsigned long long hash = 1469598103934665603ull;
    for (unsigned char byte : pixels_) {
        hash ^= byte;
        // Unsigned overflow wraps, so the result depends on the order of the bytes as well as
        // their values.
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace hosts
