#include "hosts/desktop/WindowHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace hosts {
namespace {

// A portrait window of the design's shape that leaves room for the desktop's own bars.
constexpr float kShareOfScreenHeight = 0.85f;
constexpr int kAspectWidth = 3, kAspectHeight = 4;
constexpr int kFallbackHeight = 1024;

FrameSize fitToScreen() {
    SDL_Rect usable{0, 0, 0, 0};
    int height = kFallbackHeight;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        height = static_cast<int>(usable.h * kShareOfScreenHeight);
        // A screen wider than tall but narrow still gets a whole window.
        height = std::min(height, usable.w * kAspectHeight / kAspectWidth);
    }
    height = std::max(height, 64);
    return {height * kAspectWidth / kAspectHeight, height};
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::create(const std::string& title, FrameSize windowSize,
                                               std::string& error) {
    // EGL, not GLX: the GL ES context then comes from the same EGL as the rest of the
    // engine's GL, and Mesa's software renderer serves it under a virtual X server too.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WindowHost> host(new WindowHost());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const FrameSize size =
        windowSize.width > 0 && windowSize.height > 0 ? windowSize : fitToScreen();
    host->window_ = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!host->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(host->window_, 120, 160);
    host->context_ = SDL_GL_CreateContext(host->window_);
    if (!host->context_) {
        error = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The loop paces itself to fixed 1/60 s steps; waiting for the display's vertical sync as
    // well would drift against that pace and drop a frame now and then.
    SDL_GL_SetSwapInterval(0);
    return host;
}

WindowHost::~WindowHost() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        // Every GL name the engine still holds belonged to this context.
        engine::notifyGLContextLost();
    }
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

FrameSize WindowHost::frameSize() const {
    FrameSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

bool WindowHost::makeCurrent() {
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void WindowHost::present() {
    if (overlay_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        overlay_(frameSize());
    }
    // After the swap the back buffer's contents are undefined: read it before.
    if (!savePath_.empty()) {
        saved_ = saveBackBuffer(savePath_);
        savePath_.clear();
    }
    if (!engine::Director::getInstance().getRenderer().getLastScreenFrame().changed)
        return;
    SDL_GL_SwapWindow(window_);
}

void WindowHost::useRedraw(bool full) {
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    renderer.setRedraw(full ? engine::Renderer::Redraw::Full : engine::Renderer::Redraw::Changed);
    // SDL made the context through EGL (the hint above): ask it about the window's surface.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE)
        return;
    preserved_ = eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    bufferAge_ = !preserved_ && extensions && std::strstr(extensions, "EGL_EXT_buffer_age");
    renderer.setScreenContentAge(preserved_ ? 1 : 0);
}

void WindowHost::beginFrame() {
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    if (bufferAge_) {
        EGLint age = 0;
        if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW),
                             EGL_BUFFER_AGE_EXT, &age))
            age = 0;
        renderer.setScreenContentAge(age);
    }
    // A frame to be saved is read from the back buffer: it must hold the whole frame.
    if (!savePath_.empty())
        renderer.forgetScreenContents();
}

double WindowHost::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowHost::windowToPixels(int windowX, int windowY, float& x, float& y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const FrameSize pixels = frameSize();
    const float perUnitX =
        width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(width) : 1.0f;
    const float perUnitY =
        height > 0 ? static_cast<float>(pixels.height) / static_cast<float>(height) : 1.0f;
    x = static_cast<float>(windowX) * perUnitX;
    y = static_cast<float>(windowY) * perUnitY;
}

bool WindowHost::saveBackBuffer(const std::string& path) {
    const FrameSize size = frameSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool saved = engine::saveFramebufferPng(path, size.width, size.height);
    engine::forgetGLState();
    return saved;
}

bool WindowHost::showMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                    window_) == 0;
}

}  // namespace hosts
