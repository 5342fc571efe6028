/*
 * Sets up EGL on the page's canvas and reads or changes the size of its drawing buffer. create()
 * goes through display, config, surface and context in that order, since each step needs the
 * results before it, and makes the context current before handing the host over. A failing step
 * returns null with its name and EGL error code in the message.
 */
#include "hosts/web/WebHost.h"

#include <EGL/egl.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace hosts {
namespace {

constexpr const char* kCanvas = "#canvas";

std::string eglFailure(const char* what) {
    char text[96];
    // eglGetError() also resets the code, so this must run before any other EGL call follows the
    // failed one.
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, eglGetError());
    return text;
}

}  // namespace

// Emscripten's EGL has no pbuffers. The headless fallback that would ask for one
// (hosts/shared/HeadlessGL) never runs on the page, where the canvas's context is always
// current, but it is linked in with the native entries.
extern "C" EGLSurface eglCreatePbufferSurface(EGLDisplay, EGLConfig, const EGLint*) {
    return EGL_NO_SURFACE;
}

std::unique_ptr<WebHost> WebHost::create(std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WebHost> host(new WebHost());
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = eglFailure("eglInitialize");
        return nullptr;
    }
    host->display_ = display;
    // An opaque canvas without depth, stencil or multisampling: the engine draws 2D quads
    // over a cleared screen.
    const EGLint configAttributes[] = {EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       0,
                                       EGL_DEPTH_SIZE,
                                       0,
                                       EGL_STENCIL_SIZE,
                                       0,
                                       EGL_SAMPLE_BUFFERS,
                                       0,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no matching config is not an EGL error, so the count is checked too; the message may
    // then carry EGL_SUCCESS (0x3000).
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error = eglFailure("eglChooseConfig");
        return nullptr;
    }
    EGLSurface surface = eglCreateWindowSurface(display, config, 0, nullptr);
    if (surface == EGL_NO_SURFACE) {
        error = eglFailure("eglCreateWindowSurface");
        return nullptr;
    }
    host->surface_ = surface;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglFailure("eglCreateContext (WebGL 1)");
        return nullptr;
    }
    host->context_ = context;
    // makeCurrent() reads the three handles from the host, so they must be stored by now.
    if (!host->makeCurrent()) {
        error = eglFailure("eglMakeCurrent");
        return nullptr;
    }
    return host;
}

FrameSize WebHost::frameSize() const {
    FrameSize size;
    // This is the size of the drawing buffer, not the CSS size on the page. It is asked for on
    // each call, so a change made by the page shows up without any notice to the host.
    emscripten_get_canvas_element_size(kCanvas, &size.width, &size.height);
    return size;
}

bool WebHost::makeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_),
                          static_cast<EGLSurface>(surface_),
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void WebHost::resize(FrameSize size) {
    // A size with a zero or negative side, such as 0x480, leaves the canvas as it is. Setting a
    // canvas's size clears it, even when the size stays the same.
    if (size.width > 0 && size.height > 0)
        emscripten_set_canvas_element_size(kCanvas, size.width, size.height);
}

}  // namespace hosts
