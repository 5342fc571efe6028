// GL for every test that draws, engine and game alike: the process's one headless GL ES 2.0
// context of the design screen (768 x 1024), made once a binary (making one costs Mesa a
// noticeable moment) and the same one the game's shell hook draws into, and the director's
// renderer drawing into its screen.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/shared/HeadlessGL.h"

namespace testsupport {

constexpr int kScreenWidth = 768;
constexpr int kScreenHeight = 1024;

// The process's headless context, made current; null when none can be made, with the reason
// in `whyNot`.
inline hosts::HeadlessGLContext* testGLContext(std::string* whyNot = nullptr) {
    if (hosts::HeadlessGLContext* gl = hosts::processHeadlessGLContext()) {
        if (gl->makeCurrent())
            return gl;
        if (whyNot)
            *whyNot = "the headless context cannot be made current";
        return nullptr;
    }
    if (!hosts::ensureHeadlessGLContext(kScreenWidth, kScreenHeight)) {
        if (whyNot)
            *whyNot = "no headless context can be made (the reason is on stderr)";
        return nullptr;
    }
    hosts::HeadlessGLContext* gl = hosts::processHeadlessGLContext();
    if (!gl && whyNot)
        *whyNot = "another GL context is current";
    return gl;
}

// The director's renderer, ready to draw into the context's screen framebuffer (the director
// may have been torn down and made anew by an earlier test or by the test itself).
inline engine::Renderer& screenRenderer() {
    engine::Renderer& r = engine::Director::getInstance().getRenderer();
    if (hosts::HeadlessGLContext* gl = testGLContext())
        r.setScreenFramebuffer(gl->screenFramebuffer());
    if (!r.isInitialized())
        r.initGL();
    return r;
}

}  // namespace testsupport
