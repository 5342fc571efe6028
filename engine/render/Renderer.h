// The GL ES 2.0 renderer. Nodes hand it textured quads in world (design) coordinates; it
// batches consecutive quads that share blend function, shader and colour mask into one draw
// call, with up to getTexturesPerDrawCall() different textures in it (one per texture unit).
// Quads that cannot change a pixel (transparent black under a blend that keeps the target, or
// wholly outside it) are dropped before batching.
#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Types.h"

namespace engine {

class Texture2D;
struct PixelRect;

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Creates shaders and buffers for the current GL context (again after a lost context).
    void initGL();
    // Forgets all cached GL state and GL objects (the context that held them is gone).
    void invalidateGL();
    // True after initGL, false after invalidateGL: nothing may be drawn before.
    bool isInitialized() const;
    // Whether the context current now still holds the programs and buffers initGL made (a
    // re-created surface on a context that lived on), as opposed to a new or lost context.
    bool ownsCurrentContext() const;

    // Starts drawing into the framebuffer `fbo` (0: the screen) of w x h pixels, with the
    // design area (768 x 1024 by default) mapped over it.
    void beginTarget(GLuint fbo, int pixelWidth, int pixelHeight, Size designArea);
    // The same for the design rectangle `designRect` mapped over the w x h pixels. With
    // `topRowFirst` the top of the rectangle lands in the framebuffer's first row, as texture
    // pictures are stored (render textures draw so; screens do not). `texture` is the texture
    // the framebuffer draws into (a render texture's): its content stamp changes when anything
    // is drawn into it.
    void beginTarget(GLuint fbo, int pixelWidth, int pixelHeight, const Rect& designRect,
                     bool topRowFirst, Texture2D* texture = nullptr);
    // Flushes, then restores the previous target's framebuffer, viewport and projection.
    void endTarget();
    // Targets begun and not yet ended.
    int getTargetDepth() const;
    // The framebuffer the screen is (hosts whose screen is an offscreen framebuffer set it).
    void setScreenFramebuffer(GLuint fbo) { screenFbo_ = fbo; }
    GLuint getScreenFramebuffer() const { return screenFbo_; }

    // Null texture: the quad is filled with its vertex colours.
    void drawQuad(const Texture2D* texture, const Quad& quad, BlendFunc blend);
    // A filled triangle fan of one colour (primitives, the round-fade transition).
    void drawColoredFan(const Vec2* points, int count, Color4F premultipliedColor, BlendFunc blend);
    // The channels that quads drawn from now on may write; quads drawn before keep the mask
    // they were drawn with (the mask is part of what a batch shares).
    void setColorMask(bool r, bool g, bool b, bool a);
    // Clears the whole current target (all channels, whatever the colour mask).
    void clear(float r, float g, float b, float a);
    // Draws everything pending: one draw call per run of quads sharing texture, blend and shader.
    void flush();

    // Different textures one draw call can hold (texture units used, at most 8). A batch of
    // one texture draws with a program that samples only it; a batch mixes textures only
    // while it covers few pixels, since each of its fragments samples every texture it holds.
    int getTexturesPerDrawCall() const;
    // For measuring against the renderer as it once was: every textured batch samples all
    // units, batches mix textures whatever they cover, and every quad is drawn, blended as
    // asked. Off by default.
    void setBaselineDrawing(bool baseline);

    // Whether what is drawn on the screen reaches GL (on by default). Off, every quad is still
    // built, batched and counted, but the screen is neither cleared nor drawn on: a host whose
    // frames nobody looks at saves the rasterising. Render textures always draw.
    void setScreenDrawing(bool on) { screenDrawing_ = on; }
    bool isScreenDrawing() const { return screenDrawing_; }

    // ---- frames on the screen
    // How a frame is drawn on the screen: whole every time, or only where it differs from the
    // frame drawn before it (the default).
    enum class Redraw { Full, Changed };
    void setRedraw(Redraw redraw) { redraw_ = redraw; }
    Redraw getRedraw() const { return redraw_; }
    // What the screen holds when a frame begins, in frames: 1, the last frame drawn (an
    // offscreen screen, a surface that keeps its contents on swap; the default); 2, the one
    // before it (a swap chain of two whose buffer age says so); 0, nothing known, so every
    // frame that changes anything is drawn whole.
    void setScreenContentAge(int frames);
    // The screen lost what it showed (a re-created surface): the next frame is drawn whole.
    void forgetScreenContents();
    // One frame on the screen framebuffer, its design area mapped over w x h pixels: as
    // beginTarget and endTarget, but with Redraw::Changed the frame's quads are kept to its
    // end and compared with the last frame's, and only the few rectangles where they differ
    // are drawn again (each cleared and drawn clipped with the scissor); nothing at all when
    // nothing differs. A frame is drawn whole when the screen's contents are not known: the
    // first, one after frames that were not drawn (screen drawing off), after a re-created
    // surface or a change of size, a clear of another colour. Draw calls and quads are
    // counted as a whole frame's either way.
    void beginScreenFrame(int pixelWidth, int pixelHeight, Size designArea);
    void endScreenFrame();
    // What the last screen frame did to the screen.
    struct ScreenFrame {
        bool changed = false;  // anything reached the screen
        bool whole = false;    // drawn whole, unclipped
        int rects = 0;         // rectangles drawn (1 when whole)
        long long pixels = 0;  // pixels they cover
    };
    const ScreenFrame& getLastScreenFrame() const { return lastScreenFrame_; }

    // Statistics of the current frame (reset by resetStats).
    int getDrawCalls() const { return drawCalls_; }
    int getQuadCount() const { return quads_; }
    void resetStats() {
        drawCalls_ = 0;
        quads_ = 0;
    }

private:
    // False while the screen is the target and screen drawing is off.
    bool drawsCurrentTarget() const;
    // Whether quads drawn now are kept for the end of the screen frame.
    bool keepsCurrentTarget() const;
    // Hands quads and their batches (the renderer's own types) to GL; the draw calls made.
    int submitBatches(const void* quads, int quadCount, const void* batches, int batchCount);
    // Draws the kept frame where it differs from the last one (or whole).
    ScreenFrame drawKeptFrame(bool whole);
    // Where on the screen the kept quad `index` shows what changed in its render texture's
    // picture since the stamp `since` (its whole box when that is not known).
    PixelRect changedPartOnScreen(size_t index, const Texture2D& texture,
                                  unsigned long long since) const;
    // The kept quads that touch `clip` (all of them without one), in their batches.
    void drawKeptQuads(const PixelRect* clip);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    GLuint screenFbo_ = 0;
    bool screenDrawing_ = true;
    Redraw redraw_ = Redraw::Changed;
    ScreenFrame lastScreenFrame_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

// The context that held every GL object is gone (a host destroyed it, or the platform lost
// it). Textures made before it re-upload from their kept pixels when next drawn.
void notifyGLContextLost();
// GL state was changed outside the engine (a host rebuilt its framebuffer): the state
// cache forgets what it knew, so the next draw sets everything again.
void forgetGLState();
// Counts lost contexts; GL names made under another generation are stale.
unsigned int currentGLGeneration();

// Reads back the framebuffer bound now (w x h) and saves it as PNG; false on failure.
bool saveFramebufferPng(const std::string& path, int pixelWidth, int pixelHeight);

}  // namespace engine
