// The GL ES 2.0 renderer. Nodes hand it textured quads in world (design) coordinates; it
// batches consecutive quads that share texture, blend function and shader into one draw call.
#pragma once

#include <GLES2/gl2.h>

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/Types.h"

namespace engine {

class Texture2D;

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Creates shaders and buffers for the current GL context (again after a lost context).
    void initGL();
    // Forgets all cached GL state and GL objects (the context that held them is gone).
    void invalidateGL();

    // Starts drawing into the framebuffer `fbo` (0: the screen) of w x h pixels, with the
    // design area (768 x 1024 by default) mapped over it.
    void beginTarget(GLuint fbo, int pixelWidth, int pixelHeight, Size designArea);
    void endTarget();
    // The framebuffer the screen is (hosts whose screen is an offscreen framebuffer set it).
    void setScreenFramebuffer(GLuint fbo) { screenFbo_ = fbo; }
    GLuint getScreenFramebuffer() const { return screenFbo_; }

    void drawQuad(const Texture2D* texture, const Quad& quad, BlendFunc blend);
    // A filled triangle fan of one colour (primitives, the round-fade transition).
    void drawColoredFan(const Vec2* points, int count, Color4F premultipliedColor, BlendFunc blend);
    // Flushes pending quads first.
    void setColorMask(bool r, bool g, bool b, bool a);
    void clear(float r, float g, float b, float a);
    void flush();

    // Statistics of the current frame (reset by resetStats).
    int getDrawCalls() const { return drawCalls_; }
    int getQuadCount() const { return quads_; }
    void resetStats() { drawCalls_ = 0; quads_ = 0; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GLuint screenFbo_ = 0;
    int drawCalls_ = 0;
    int quads_ = 0;
};

// Reads back the framebuffer bound now (w x h) and saves it as PNG; false on failure.
bool saveFramebufferPng(const std::string& path, int pixelWidth, int pixelHeight);

}  // namespace engine
