// The desktop back end of the host interface: an SDL2 window with an OpenGL ES 2.0 context,
// portrait 3:4, resizable; the wall clock paces it.
#pragma once

#include <functional>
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
    // Tells the renderer what the back buffer holds when a frame begins (see useRedraw).
    void beginFrame() override;
    // Swaps, unless the frame changed nothing: the window then keeps showing the last one.
    void present() override;
    // Frames drawn whole (`full`) or where they changed. The window's back buffer keeps its
    // contents across a swap only where EGL grants it (EGL_BUFFER_PRESERVED) or says how old
    // they are (a buffer age); otherwise a frame that changes anything is drawn whole.
    void useRedraw(bool full);
    double now() const override;

    // A mouse position, which comes in window units, in drawable pixels: the game's view
    // coordinates.
    void windowToPixels(int windowX, int windowY, float& x, float& y) const;
    // The next frame presented is also saved as a PNG, just before it goes on screen.
    void saveNextFrame(const std::string& path) { savePath_ = path; }
    // Whether the last frame to be saved was (true when none was asked for).
    bool lastSaveSucceeded() const { return saved_; }
    // Drawn over every frame just before it is shown (and saved): the shell's card and gate.
    void setOverlay(std::function<void(FrameSize)> draw) { overlay_ = std::move(draw); }
    // Message boxes over the window; false when none can be shown.
    bool showMessage(const std::string& title, const std::string& text);

private:
    WindowHost() = default;

    bool saveBackBuffer(const std::string& path);

    SDL_Window* window_ = nullptr;
    std::function<void(FrameSize)> overlay_;
    std::string savePath_;
    bool saved_ = true;
    bool preserved_ = false;   // the swap keeps the back buffer's contents
    bool bufferAge_ = false;   // EGL says how old the back buffer's contents are
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace hosts
