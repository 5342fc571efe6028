// The one interface every host implements: where the game draws and how a drawn frame is
// shown. The back ends are the headless runner's offscreen context (hosts/headless) and the
// desktop window (hosts/desktop); HostApp drives the game through either of them.
#pragma once

#include <GLES2/gl2.h>

namespace hosts {

struct FrameSize {
    int width = 0;
    int height = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The drawing surface in pixels.
    virtual FrameSize frameSize() const = 0;
    // The framebuffer that stands for the screen: 0 when it is the window's own.
    virtual GLuint screenFramebuffer() const = 0;
    virtual bool makeCurrent() = 0;
    // A frame is about to run.
    virtual void beginFrame() {}
    // Shows the frame just drawn.
    virtual void present() = 0;
    // The host's clock in seconds: simulated frames for the runner, the wall clock for a window.
    virtual double now() const = 0;
};

}  // namespace hosts
