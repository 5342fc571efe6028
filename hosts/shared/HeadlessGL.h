// A real OpenGL ES 2.0 context on Mesa's software renderer without any window system, with an
// offscreen framebuffer of the frame size standing in for the screen.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace hosts {

class HeadlessGLContext {
public:
    // Null, with the reason in `error`, when no context can be made. The new context is current.
    static std::unique_ptr<HeadlessGLContext> create(int width, int height, std::string& error);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // A new screen framebuffer of the new size (its old contents are lost).
    void resize(int width, int height);
    // The framebuffer standing in for the screen: hand it to Renderer::setScreenFramebuffer.
    GLuint screenFramebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool makeCurrent();
    // "surfaceless" or "pbuffer".
    const char* platform() const { return surfaceless_ ? "surfaceless" : "pbuffer"; }

private:
    HeadlessGLContext() = default;
    bool createFramebuffer(std::string& error);
    void destroyFramebuffer();

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface: a pbuffer, or none when surfaceless
    bool surfaceless_ = false;
    GLuint framebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    bool colorIsTexture_ = false;
    int width_ = 0, height_ = 0;
};

// For a library loaded by a shell that has no GL of its own (the JVM shell): makes one
// process-wide headless context of w x h when no context is current, and leaves an existing
// one alone. False when none can be made.
bool ensureHeadlessGLContext(int width, int height);
// The process-wide context made by ensureHeadlessGLContext, or null.
HeadlessGLContext* processHeadlessGLContext();
// The surface hook of a shell without GL of its own (native::setSurfaceHook): the process-wide
// context of w x h, resized to the new surface, drawn into as the screen. A context made by
// someone else is left alone.
void attachHeadlessSurface(int width, int height);

}  // namespace hosts
