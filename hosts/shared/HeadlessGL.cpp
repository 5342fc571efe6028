/*
 * Builds an OpenGL ES 2 context without a window and an RGBA framebuffer that takes the place of
 * the screen. Creation tries three kinds of EGL display in turn, then picks a config, makes the
 * context current and only then creates the framebuffer, because GL calls need a current context.
 * The free functions at the end keep one such context for the whole process; attachHeadlessSurface
 * makes or reuses it, fits it to the surface and points the engine's renderer at its framebuffer.
 */
#include "hosts/shared/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace hosts {
namespace {

// Matches whole names in a space-separated list. A plain strstr would also find a name that is
// just the start of a longer one: "EGL_EXT_platform" inside "EGL_EXT_platform_device" is rejected
// because '_' follows it, and the search goes on. A null list, which EGL returns when it has no
// client extensions to report, contains nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    }
    return false;
}

// eglGetError reports the latest EGL call of this thread and resets the code, so this must be
// called directly after the call that failed.
std::string eglErrorText(const char* what) {
    char text[96];
    std::snprintf(text, sizeof(text), "%s failed (EGL error 0x%04x)", what, eglGetError());
    return text;
}

// The one owner of the process-wide context. As a static local it starts out null on first use and
// lives until the process exits.
std::unique_ptr<HeadlessGLContext>& processContext() {
    static std::unique_ptr<HeadlessGLContext> context;
    return context;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height,
                                                             std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the frame size must be positive";
        return nullptr;
    }
    // Owned from the start, so each early return below runs the destructor, which copes with a
    // half-built object: it does nothing without a display and skips a context or surface not made
    // yet.
    std::unique_ptr<HeadlessGLContext> gl(new HeadlessGLContext());
    EGLDisplay display = EGL_NO_DISPLAY;

    // Surfaceless first: it needs no window system and no pbuffer support at all.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            // The default display is a null pointer here and a plain 0 in other EGL headers.
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                         reinterpret_cast<void*>(EGL_DEFAULT_DISPLAY), nullptr);
            // A display that cannot be initialised is dropped rather than reported, so that the
            // next kind is tried.
            if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
                display = EGL_NO_DISPLAY;
            // Without this extension a context cannot be made current with no surface, so the
            // display is of no use here and is given up.
            if (display != EGL_NO_DISPLAY && !hasExtension(eglQueryString(display, EGL_EXTENSIONS),
                                                           "EGL_KHR_surfaceless_context")) {
                eglTerminate(display);
                display = EGL_NO_DISPLAY;
            }
            gl->surfaceless_ = display != EGL_NO_DISPLAY;
        }
    }
    // Then the first EGL device (Mesa lists its software device), with a pbuffer to be current on.
    if (display == EGL_NO_DISPLAY && hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        auto queryDevices =
            reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // Up to eight devices are listed, but only the first is tried.
        if (queryDevices && getPlatformDisplay && queryDevices(8, devices, &count) && count > 0) {
            display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
            if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
                display = EGL_NO_DISPLAY;
        }
    }
    // The last resort is the default display. Nothing is left to try after it, so a failure here
    // is the one that gets reported.
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            error = eglErrorText("eglInitialize");
            return nullptr;
        }
    }
    // Stored only once the display is initialised, because the destructor makes EGL calls on any
    // display it finds here.
    gl->display_ = display;

    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglErrorText("eglBindAPI(EGL_OPENGL_ES_API)");
        return nullptr;
    }
    // EGL_SURFACE_TYPE is given even when no surface is needed: left out, it defaults to window
    // support, which an offscreen display may not offer. A mask of 0 asks for nothing.
    const EGLint configAttributes[] = {EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       gl->surfaceless_ ? 0 : EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when no config matches, so the count has to be checked as
    // well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        error = eglErrorText("eglChooseConfig (RGBA8, OpenGL ES 2)");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglErrorText("eglCreateContext (OpenGL ES 2)");
        return nullptr;
    }
    // Stored right away, so that a failure in the steps below still destroys the context.
    gl->context_ = context;
    if (!gl->surfaceless_) {
        // A tiny pbuffer only to make the context current; drawing goes to our framebuffer.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            error = eglErrorText("eglCreatePbufferSurface");
            return nullptr;
        }
        gl->surface_ = surface;
    }
    if (!gl->makeCurrent()) {
        error = eglErrorText("eglMakeCurrent");
        return nullptr;
    }
    // createFramebuffer reads the size from these fields, so they are set before it is called.
    gl->width_ = width;
    gl->height_ = height;
    if (!gl->createFramebuffer(error))
        return nullptr;
    return gl;
}

// The order matters. The framebuffer can be deleted only while its context is current; the context
// is then released, because EGL puts off destroying one that is still current; the surface and the
// context go last.
HeadlessGLContext::~HeadlessGLContext() {
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    if (display == EGL_NO_DISPLAY)
        return;
    if (context_ && makeCurrent())
        destroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_)
        eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) {
        eglDestroyContext(display, static_cast<EGLContext>(context_));
        // Every GL name the engine holds belonged to this context.
        engine::notifyGLContextLost();
    }
    // The display is shared by every context of the process; terminating it would pull the
    // rug from under another one still in use, so it stays initialised.
}

bool HeadlessGLContext::makeCurrent() {
    // Without a pbuffer both the draw and the read surface are EGL_NO_SURFACE, which is what the
    // surfaceless extension permits.
    EGLSurface surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// Needs this context current and `width_` and `height_` set. On success the new framebuffer is
// left bound, with the viewport covering it; on failure everything made here is deleted again.
bool HeadlessGLContext::createFramebuffer(std::string& error) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (hasExtension(extensions, "GL_OES_rgb8_rgba8")) {
        colorIsTexture_ = false;
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer_);
    } else {
        // Core GL ES 2.0 has no 8-bit renderbuffer format; an RGBA texture always is one.
        colorIsTexture_ = true;
        glGenTextures(1, &colorBuffer_);
        glBindTexture(GL_TEXTURE_2D, colorBuffer_);
        // The default minifying filter expects mipmaps, and this texture has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorBuffer_,
                               0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[80];
        std::snprintf(text, sizeof(text), "the screen framebuffer is incomplete (0x%04x)", status);
        error = text;
        destroyFramebuffer();
        return false;
    }
    // Fresh storage has undefined contents, so it is cleared to opaque black before anything can
    // read it.
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void HeadlessGLContext::destroyFramebuffer() {
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colorBuffer_) {
        // Textures and renderbuffers have separate sets of names, so the same number may exist in
        // both; the flag picks the matching delete call.
        if (colorIsTexture_)
            glDeleteTextures(1, &colorBuffer_);
        else
            glDeleteRenderbuffers(1, &colorBuffer_);
    }
    // Zeroed names make a second call harmless, for example from the destructor after a failed
    // createFramebuffer.
    framebuffer_ = 0;
    colorBuffer_ = 0;
}

// An unchanged size returns early and keeps the picture; so does a size that is not positive.
void HeadlessGLContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_))
        return;
    // The names deleted and created below belong to this context, so it must be the current one,
    // whatever was current before.
    makeCurrent();
    destroyFramebuffer();
    width_ = width;
    height_ = height;
    std::string error;
    if (!createFramebuffer(error))
        std::fprintf(stderr, "Cannot resize the headless frame to %d x %d: %s\n", width, height,
                     error.c_str());
    // The engine's cache may still think the old framebuffer is bound.
    engine::forgetGLState();
}

bool ensureHeadlessGLContext(int width, int height) {
    // Any current context will do, whoever made it. In that case the process-wide one is not
    // created, and the size is ignored.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
        return true;
    std::unique_ptr<HeadlessGLContext>& context = processContext();
    // Reuses the earlier context at its old size; fitting it to the new one is left to
    // attachHeadlessSurface.
    if (context)
        return context->makeCurrent();
    std::string error;
    // A failure leaves the pointer null, so the next call tries again.
    context = HeadlessGLContext::create(width, height, error);
    if (!context)
        std::fprintf(stderr, "Cannot make a headless GL context: %s\n", error.c_str());
    return context != nullptr;
}

HeadlessGLContext* processHeadlessGLContext() {
    return processContext().get();
}

void attachHeadlessSurface(int width, int height) {
    if (!ensureHeadlessGLContext(width, height)) {
        engine::log("No GL context can be made: nothing will be drawn");
        return;
    }
    HeadlessGLContext* context = processHeadlessGLContext();
    // Null here means that the current context was made elsewhere, so the renderer's target is not
    // touched.
    if (!context)
        return;
    // A context just created already has this size; only a reused one may need resizing.
    if (context->width() != width || context->height() != height)
        context->resize(width, height);
    // Set on each attach, because a resize replaces the framebuffer and its name may have changed.
    engine::Director::getInstance().getRenderer().setScreenFramebuffer(
        context->screenFramebuffer());
}

}  // namespace hosts
