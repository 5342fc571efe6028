/*
 * Builds the shared headless context on first use, makes it current again on each request, and
 * restarts the engine on top of it for a benchmark row.
 */
#include "BenchGL.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/ResetForTests.h"

namespace bench {

hosts::HeadlessGLContext& glContext() {
    // The initialiser runs once; if it fails the whole run exits with status 1, so callers never
    // get a null context.
    static std::unique_ptr<hosts::HeadlessGLContext> gl = [] {
        std::string error;
        auto context = hosts::HeadlessGLContext::create(768, 1024, error);
        if (!context) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::exit(1);
        }
        return context;
    }();
    gl->makeCurrent();
    engine::forgetGLState();
    return *gl;
}

void cleanEngine() {
    engine::resetForTests();
    hosts::HeadlessGLContext& gl = glContext();
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    renderer.setScreenFramebuffer(gl.screenFramebuffer());
    // Needs the context that glContext() made current above.
    renderer.initGL();
}

}  // namespace bench
