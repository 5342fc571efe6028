// The desktop back end of the host interface: an SDL2 window with an OpenGL ES 2.0 context,
// portrait 3:4, resizable; the wall clock paces it.
#pragma once

#include <memory>
#include <string>

#include "hosts/shared/Host.h"

struct SDL_Window;

namespace hosts {

class WindowHost : public Host {
public:
    // Initialises SDL's video. A size of 0 x 0 fits a 3:4 window to the screen. Null, with
    // the reason in `error`, when there is no display or no GL ES 2.0 context.
    static std::unique_ptr<WindowHost> create(const std::string& title, FrameSize windowSize,
                                              std::string& error);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The drawable in pixels (more than the window's size on a high-density screen).
    FrameSize frameSize() const override;
    GLuint screenFramebuffer() const override { return 0; }
    bool makeCurrent() override;
    void present() override;
    double now() const override;

    // Drawable pixels per window unit: mouse positions come in window units.
    float pixelsPerWindowUnitX() const;
    float pixelsPerWindowUnitY() const;
    // Saves the frame just drawn, before it is presented.
    bool saveBackBuffer(const std::string& path);
    // Message boxes over the window; false when none can be shown.
    bool showMessage(const std::string& title, const std::string& text);

private:
    WindowHost() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace hosts
