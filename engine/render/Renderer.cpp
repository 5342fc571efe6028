#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ScreenDamage.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// One buffer of this many quads holds a frame's worth of sprites; a fuller frame flushes early.
constexpr int kMaxQuads = 8192;
constexpr int kMaxBatches = 1024;
constexpr int kMaxTargetDepth = 16;
// Attribute locations shared by both programs, so one vertex layout serves both.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;
constexpr GLuint kTextureSlotAttribute = 3;
constexpr unsigned char kAllChannels = 0xF;
// A batch that mixes textures runs a program that samples each of them for every fragment (GL
// ES 2.0 picks a sampler only by constants), so it pays for every texture over every pixel it
// covers; yet every draw call costs too, and on Mesa's software renderer many small calls of
// changing textures cost more than a few mixed ones (measured with BM_BusyFrame). A batch
// mixes textures while the target pixels it covers stay within this; a batch of one texture
// grows without bound and draws with the one-sampler program.
constexpr float kMixedBatchPixels = 320.0f * 320.0f;
// A quad of an opaque texture, fully opaque in every corner, covering at least this many target
// pixels (a background) draws without blending when its blend would only lay it over what is
// there: the same pixels, without reading the target. Smaller ones keep batching with their
// neighbours.
constexpr float kOpaqueQuadPixels = 256.0f * 256.0f;
// A quad whose visible texels leave at least this many pixels of its box transparent is drawn
// clipped to them in a damaged rectangle: a draw call of its own, fewer pixels filled.
constexpr long long kClippedQuadPixels = 2048;
// Smaller opaque quads of one texture that follow each other (a batch of opaque sprites) are
// drawn without blending too once together they cover this many pixels: the run leaves its
// blended batch for one of its own, and opaque quads after it join that one.
constexpr float kOpaqueRunPixels = 128.0f * 128.0f;
// A frame whose damage covers this share of the screen or more is drawn whole, unclipped:
// cheaper than clearing and walking its quads once per rectangle.
constexpr long long kWholeFrameShareNumerator = 3, kWholeFrameShareDenominator = 4;
// The design area the screen is drawn in when no target is open.
constexpr float kScreenDesignWidth = 768.0f;
constexpr float kScreenDesignHeight = 1024.0f;

unsigned char maskBits(bool r, bool g, bool b, bool a) {
    return static_cast<unsigned char>((r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0) | (a ? 8 : 0));
}

unsigned int g_glGeneration = 1;

const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_textureSlot;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_textureSlot;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_textureSlot = a_textureSlot;
}
)";

// A draw call of `units` textures, one per unit, each quad naming its slot; one unit needs no
// choice at all. GL ES 2.0 indexes samplers only with constants, hence the chain. No mipmaps:
// sampling inside a branch is well defined. Texture coordinates are highp where the GPU has it:
// in mediump an atlas page of 2,048 pixels would be sampled a texel off.
std::string texturedFragmentShader(int units) {
    std::string src =
        "precision mediump float;\n"
        "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
        "varying highp vec2 v_texCoord;\n"
        "#else\n"
        "varying vec2 v_texCoord;\n"
        "#endif\n"
        "varying vec4 v_color;\n"
        "varying float v_textureSlot;\n";
    for (int i = 0; i < units; ++i)
        src += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
    src += "void main() {\n    vec4 c;\n";
    for (int i = 0; i < units; ++i) {
        const std::string sample =
            "c = texture2D(u_texture" + std::to_string(i) + ", v_texCoord);\n";
        if (i == units - 1)
            src += units == 1 ? "    " + sample : "    else " + sample;
        else
            src += std::string(i == 0 ? "    if" : "    else if") + " (v_textureSlot < " +
                   std::to_string(i) + ".5) " + sample;
    }
    src += "    gl_FragColor = c * v_color;\n}\n";
    return src;
}

const char* const kColorFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// A corner as it goes to GL: the caller's corner and the texture slot of its quad.
struct GpuVertex {
    float x, y, u, v;
    unsigned char r, g, b, a;
    float textureSlot;
};

struct GpuQuad {
    GpuVertex corners[4];
};

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
        log("Cannot compile a shader: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glBindAttribLocation(program, kTextureSlotAttribute, "a_textureSlot");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetProgramInfoLog(program, sizeof(info), nullptr, info);
        log("Cannot link a shader program: %s", info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

void notifyGLContextLost() {
    ++g_glGeneration;
    glstate::invalidate();
    glstate::setContextReady(false);
}

void forgetGLState() {
    glstate::invalidate();
}

unsigned int currentGLGeneration() {
    return g_glGeneration;
}

// Whether a quad whose colours are all zero leaves the target as it was under this blend:
// the source adds nothing, so the destination factor must keep the destination whole.
bool zeroSourceKeepsDestination(BlendFunc blend) {
    return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA ||
           blend.dst == GL_ONE_MINUS_SRC_COLOR;
}

bool allCornersOpaque(const Quad& quad) {
    for (const QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        if (v->a != 255)
            return false;
    }
    return true;
}

bool allCornersTransparentBlack(const Quad& quad) {
    for (const QuadVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        if (v->r | v->g | v->b | v->a)
            return false;
    }
    return true;
}

struct Renderer::Impl {
    enum Shader { Textured = 0, ColorOnly = 1 };

    // A linked program and the projection it was last given.
    struct Program {
        GLuint name = 0;
        GLint projectionUniform = -1;
        float projection[4] = {};
        bool projectionKnown = false;
    };

    struct Batch {
        BlendFunc blend;
        Shader shader;
        unsigned char colorMask;  // bits r, g, b, a
        int firstQuad;
        int quadCount;
        float pixels;      // target pixels its quads' bounds cover, overlaps counted again
        int textureCount;  // textures[i] goes on unit i
        GLuint textures[glstate::kMaxTextureUnits];
    };

    struct Target {
        GLuint fbo;
        int pixelWidth, pixelHeight;
        Rect design;
        bool topRowFirst;
        Texture2D* texture;  // what the framebuffer draws into, when known
    };

    bool initialized = false;
    unsigned int generation = 0;
    Program colorProgram;
    // textured[k] samples k textures; made when a batch of k textures first draws.
    Program textured[glstate::kMaxTextureUnits + 1];
    int textureUnits = 1;  // per draw call
    // Every textured batch with the program of all units, batches mixing textures whatever
    // they cover, no quad left out or drawn unblended: the renderer as it once drew, the
    // baseline benchmarks compare against.
    bool baselineDrawing = false;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;

    std::vector<GpuQuad> quads;  // kMaxQuads, preallocated
    int quadCount = 0;
    Batch batches[kMaxBatches];
    int batchCount = 0;
    // The run of opaque quads of one texture that ends the last (blended) batch: its first
    // quad (-1: none), texture and pixels.
    int opaqueRunFirst = -1;
    GLuint opaqueRunTexture = 0;
    float opaqueRunPixels = 0;

    // The colour mask quads are drawn with from now on. It is part of the batch key rather
    // than a reason to flush: a brush stamped alpha-only between full-mask calls, again and
    // again, still makes one draw call.
    unsigned char colorMask = kAllChannels;

    Target targets[kMaxTargetDepth];
    int targetDepth = 0;
    // Projection of the current target: ndc = design * scale + offset.
    float projection[4] = {};
    // The current target's design rectangle, and its pixels per square design point.
    Rect view;
    float pixelsPerDesignArea = 1.0f;

    // ---- the screen frame (beginScreenFrame .. endScreenFrame)
    bool inScreenFrame = false;
    int screenFrameDepth = 0;  // the target depth the screen frame draws at
    // This frame's screen quads are kept to its end, where only what changed is drawn.
    bool keeping = false;
    bool frameCleared = false;
    float frameClear[4] = {};
    std::vector<GpuQuad> frameQuads;  // what the frame draws on the screen, in order
    std::vector<Batch> frameBatches;  // over frameQuads
    std::vector<DrawnQuad> frameDrawn;
    std::vector<PixelRect> frameBoxes;  // the screen pixels each quad can touch
    // Per quad: 1 when its box is enough smaller than its corners' that a damaged rectangle
    // draws it clipped to the box, in a draw call of its own.
    std::vector<unsigned char> frameClipped;
    // Per quad showing a render texture (null for the others): the texture and its content
    // stamp then. Such quads are compared without the stamp; where the picture changed in
    // part, only the part is damaged.
    std::vector<const Texture2D*> frameRenderTextures;
    std::vector<unsigned long long> frameStamps, lastStamps;
    float pixelsPerPointX = 1.0f, pixelsPerPointY = 1.0f;
    int screenWidth = 0, screenHeight = 0;
    // What the screen shows when lastKnown: lastDrawn over a clear of lastClear.
    bool lastKnown = false;
    std::vector<DrawnQuad> lastDrawn;
    std::vector<PixelRect> lastBoxes;
    float lastClear[4] = {};
    GLuint lastFbo = 0;
    int lastWidth = 0, lastHeight = 0;
    int contentAge = 1;
    DamageRegion damage;
    // What the last frame that drew changed, and this one (for a content age of 2).
    DamageRegion lastDamage, frameChanges;
    QuadMatcher matcher;
    std::vector<unsigned char> lastMatched, frameMatched;
    // The quads of one damaged rectangle, and their batches.
    std::vector<GpuQuad> staging;
    std::vector<Batch> stagingBatches;

    Impl() : quads(kMaxQuads), staging(kMaxQuads) { setScreenProjection(); }

    void startFrameRecord() {
        frameQuads.clear();
        frameBatches.clear();
        frameDrawn.clear();
        frameBoxes.clear();
        frameClipped.clear();
        frameRenderTextures.clear();
        frameStamps.clear();
    }

    // The screen pixels a quad of these design bounds can touch, a pixel of margin round.
    PixelRect screenBox(float minX, float minY, float maxX, float maxY) const {
        PixelRect box;
        box.x0 = std::max(0, static_cast<int>(std::floor(minX * pixelsPerPointX)) - 1);
        box.y0 = std::max(0, static_cast<int>(std::floor(minY * pixelsPerPointY)) - 1);
        box.x1 = std::min(screenWidth, static_cast<int>(std::ceil(maxX * pixelsPerPointX)) + 1);
        box.y1 = std::min(screenHeight, static_cast<int>(std::ceil(maxY * pixelsPerPointY)) + 1);
        return box;
    }

    // `pending`: the quads just drawn changed only the texels under them; without, the whole
    // target changed (a clear).
    void markTargetDrawn(GLuint screenFbo, bool pending) {
        if (targetDepth > 0 && targets[targetDepth - 1].texture) {
            const Target& t = targets[targetDepth - 1];
            if (pending && quadCount > 0)
                markTexelsUnderPending(t);
            else
                t.texture->markContentsChanged();
        }
        // Drawn on the screen outside its frames: the last frame's record no longer says
        // what the screen shows.
        const GLuint fbo = targetDepth > 0 ? targets[targetDepth - 1].fbo : screenFbo;
        if (fbo == screenFbo && !inScreenFrame)
            lastKnown = false;
    }

    // The texels of the target's texture under the pending quads (a pixel of margin round),
    // rows counted from the top as the texture stores them.
    void markTexelsUnderPending(const Target& t) const {
        float minX = quads[0].corners[0].x, maxX = minX;
        float minY = quads[0].corners[0].y, maxY = minY;
        for (int q = 0; q < quadCount; ++q) {
            for (const GpuVertex& v : quads[static_cast<size_t>(q)].corners) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
        }
        const float sx = t.design.size.width > 0 ? t.pixelWidth / t.design.size.width : 1.0f;
        const float sy = t.design.size.height > 0 ? t.pixelHeight / t.design.size.height : 1.0f;
        const float left = (minX - t.design.origin.x) * sx, right = (maxX - t.design.origin.x) * sx;
        float bottom = (minY - t.design.origin.y) * sy, top = (maxY - t.design.origin.y) * sy;
        if (t.topRowFirst) {
            // Row 0 is the rectangle's top.
            const float rows = static_cast<float>(t.pixelHeight);
            const float firstRow = rows - top;
            top = rows - bottom;
            bottom = firstRow;
        }
        auto clampTo = [](float v, int limit) {
            return std::max(0, std::min(limit, static_cast<int>(v)));
        };
        t.texture->markContentsChanged(clampTo(std::floor(left) - 1, t.pixelWidth),
                                       clampTo(std::floor(bottom) - 1, t.pixelHeight),
                                       clampTo(std::ceil(right) + 1, t.pixelWidth),
                                       clampTo(std::ceil(top) + 1, t.pixelHeight));
    }

    void setScreenProjection() {
        setProjection(Rect(0, 0, kScreenDesignWidth, kScreenDesignHeight), false);
        view = Rect(0, 0, kScreenDesignWidth, kScreenDesignHeight);
        pixelsPerDesignArea = 1.0f;
    }

    void setProjection(const Rect& design, bool topRowFirst) {
        const float w = design.size.width > 0 ? design.size.width : 1.0f;
        const float h = design.size.height > 0 ? design.size.height : 1.0f;
        projection[0] = 2.0f / w;
        projection[2] = -1.0f - 2.0f * design.origin.x / w;
        if (topRowFirst) {
            // The top of the rectangle goes to the framebuffer's first row.
            projection[1] = -2.0f / h;
            projection[3] = 1.0f + 2.0f * design.origin.y / h;
        } else {
            projection[1] = 2.0f / h;
            projection[3] = -1.0f - 2.0f * design.origin.y / h;
        }
    }

    void setView(const Target& t) {
        view = t.design;
        const float area = t.design.size.width * t.design.size.height;
        pixelsPerDesignArea =
            area > 0 ? static_cast<float>(t.pixelWidth) * static_cast<float>(t.pixelHeight) / area
                     : 1.0f;
    }

    void applyTarget(const Target& t) {
        glstate::bindFramebuffer(t.fbo);
        glstate::viewport(0, 0, t.pixelWidth, t.pixelHeight);
        setProjection(t.design, t.topRowFirst);
    }

    // The opaque quad `index` of texture `name` was just added to the last batch, blended: it
    // extends the run of such quads that ends the batch, or starts one. A run that covers
    // kOpaqueRunPixels leaves the batch for an unblended one of its own.
    void growOpaqueRun(int index, GLuint name, float pixels) {
        if (opaqueRunFirst < batches[batchCount - 1].firstQuad || opaqueRunTexture != name) {
            opaqueRunFirst = index;
            opaqueRunTexture = name;
            opaqueRunPixels = 0;
        }
        opaqueRunPixels += pixels;
        if (opaqueRunPixels < kOpaqueRunPixels)
            return;
        Batch& blended = batches[batchCount - 1];
        const int runQuads = quadCount - opaqueRunFirst;
        if (runQuads == blended.quadCount) {
            // The whole batch is the run, of its one texture.
            blended.blend = {GL_ONE, GL_ZERO};
        } else {
            if (batchCount == kMaxBatches)
                return;
            blended.quadCount -= runQuads;
            blended.pixels -= opaqueRunPixels;
            Batch& run = batches[batchCount++];
            run = blended;
            run.blend = {GL_ONE, GL_ZERO};
            run.firstQuad = opaqueRunFirst;
            run.quadCount = runQuads;
            run.pixels = opaqueRunPixels;
            run.textureCount = 1;
            run.textures[0] = name;
            for (int q = opaqueRunFirst; q < quadCount; ++q) {
                for (GpuVertex& v : quads[static_cast<size_t>(q)].corners) v.textureSlot = 0;
            }
        }
        opaqueRunFirst = -1;
    }

    // The screen pixels that the visible texels of `quad` (drawn from `texture`) can touch,
    // within `box`, the pixels its corners can touch. A quad is a parallelogram: its texture
    // coordinates map onto the screen by one affine map, found from three corners.
    PixelRect visibleBox(const GpuQuad& quad, const Texture2D& texture,
                         const PixelRect& box) const {
        const GpuVertex* c = quad.corners;  // bl br tl tr
        const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y, eu = c[1].u - c[0].u,
                    ev = c[1].v - c[0].v;
        const float fx = c[2].x - c[0].x, fy = c[2].y - c[0].y, fu = c[2].u - c[0].u,
                    fv = c[2].v - c[0].v;
        auto near = [](float a, float b) {
            return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
        };
        if (!near(c[3].x, c[1].x + fx) || !near(c[3].y, c[1].y + fy) ||
            !near(c[3].u, c[1].u + fu) || !near(c[3].v, c[1].v + fv))
            return box;
        const float det = eu * fv - fu * ev;
        if (std::fabs(det) < 1e-12f)
            return box;
        float u0 = std::min(std::min(c[0].u, c[1].u), std::min(c[2].u, c[3].u));
        float u1 = std::max(std::max(c[0].u, c[1].u), std::max(c[2].u, c[3].u));
        float v0 = std::min(std::min(c[0].v, c[1].v), std::min(c[2].v, c[3].v));
        float v1 = std::max(std::max(c[0].v, c[1].v), std::max(c[2].v, c[3].v));
        if (!texture.visiblePart(u0, v0, u1, v1))
            return box;
        if (!(u0 < u1) || !(v0 < v1))
            return PixelRect{box.x0, box.y0, box.x0, box.y0};  // nothing of it shows
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool first = true;
        for (float u : {u0, u1}) {
            for (float v : {v0, v1}) {
                // (u, v) = corner 0 + a (e) + b (f), solved for a and b.
                const float du = u - c[0].u, dv = v - c[0].v;
                const float a = (du * fv - fu * dv) / det, b = (eu * dv - du * ev) / det;
                const float x = c[0].x + a * ex + b * fx, y = c[0].y + a * ey + b * fy;
                minX = first ? x : std::min(minX, x);
                maxX = first ? x : std::max(maxX, x);
                minY = first ? y : std::min(minY, y);
                maxY = first ? y : std::max(maxY, y);
                first = false;
            }
        }
        PixelRect visible = screenBox(minX, minY, maxX, maxY);
        visible.x0 = std::max(visible.x0, box.x0);
        visible.y0 = std::max(visible.y0, box.y0);
        visible.x1 = std::min(visible.x1, box.x1);
        visible.y1 = std::min(visible.y1, box.y1);
        if (visible.x1 <= visible.x0 || visible.y1 <= visible.y0)
            return PixelRect{box.x0, box.y0, box.x0, box.y0};
        return visible;
    }

    // Whether the first kept quad that touches `r` replaces every pixel of it: drawn without
    // blending, writing every channel, upright and covering the rectangle whole.
    bool firstQuadReplaces(const PixelRect& r) const {
        for (const Batch& b : frameBatches) {
            for (int q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
                if (!frameBoxes[static_cast<size_t>(q)].intersects(r))
                    continue;
                if (!(b.blend == BlendFunc{GL_ONE, GL_ZERO}) || b.colorMask != kAllChannels)
                    return false;
                const GpuVertex* c = frameQuads[static_cast<size_t>(q)].corners;  // bl br tl tr
                if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[2].x || c[1].x != c[3].x)
                    return false;
                const float x0 = std::min(c[0].x, c[1].x) * pixelsPerPointX,
                            x1 = std::max(c[0].x, c[1].x) * pixelsPerPointX,
                            y0 = std::min(c[0].y, c[2].y) * pixelsPerPointY,
                            y1 = std::max(c[0].y, c[2].y) * pixelsPerPointY;
                return x0 <= static_cast<float>(r.x0) && x1 >= static_cast<float>(r.x1) &&
                       y0 <= static_cast<float>(r.y0) && y1 >= static_cast<float>(r.y1);
            }
        }
        return false;
    }

    // The program sampling `units` textures, linked on first use; 0 when it cannot be built.
    Program& texturedProgram(int units) {
        Program& p = textured[units];
        if (p.name || !initialized)
            return p;
        const std::string source = texturedFragmentShader(units);
        p.name = linkProgram(kVertexShader, source.c_str());
        if (!p.name)
            return p;
        p.projectionUniform = glGetUniformLocation(p.name, "u_projection");
        glstate::useProgram(p.name);
        for (int i = 0; i < units; ++i) {
            const std::string sampler = "u_texture" + std::to_string(i);
            glUniform1i(glGetUniformLocation(p.name, sampler.c_str()), i);
        }
        return p;
    }

    void deletePrograms() {
        for (Program* p = textured; p != textured + glstate::kMaxTextureUnits + 1; ++p) {
            if (p->name) {
                glstate::forgetProgram(p->name);
                glDeleteProgram(p->name);
            }
        }
        if (colorProgram.name) {
            glstate::forgetProgram(colorProgram.name);
            glDeleteProgram(colorProgram.name);
        }
    }

    void forgetObjects() {
        for (Program& p : textured) p = Program();
        colorProgram = Program();
        vertexBuffer = 0;
        indexBuffer = 0;
        quadCount = 0;
        batchCount = 0;
        opaqueRunFirst = -1;
        initialized = false;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    // Objects of a lost context are gone already; deleting their names could hit new objects.
    if (impl_->initialized && impl_->generation == g_glGeneration) {
        impl_->deletePrograms();
        glDeleteBuffers(1, &impl_->vertexBuffer);
        glDeleteBuffers(1, &impl_->indexBuffer);
    }
}

bool Renderer::isInitialized() const {
    return impl_->initialized;
}

bool Renderer::ownsCurrentContext() const {
    const Impl& m = *impl_;
    // A new context knows none of our names (nothing has been made in it yet when a surface
    // comes back); the one that made them still answers for both.
    return m.initialized && m.generation == g_glGeneration && m.colorProgram.name &&
           glIsProgram(m.colorProgram.name) == GL_TRUE && m.vertexBuffer &&
           glIsBuffer(m.vertexBuffer) == GL_TRUE;
}

void Renderer::initGL() {
    Impl& m = *impl_;
    if (m.initialized && m.generation == g_glGeneration) {
        // Same context: start again from fresh objects rather than leak the old ones.
        m.deletePrograms();
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    m.forgetObjects();
    m.colorMask = kAllChannels;
    glstate::invalidate();

    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    m.textureUnits = std::max(1, std::min<int>(units, glstate::kMaxTextureUnits));
    // The programs every screen needs now; those of several textures when a batch needs them.
    m.initialized = true;
    m.colorProgram.name = linkProgram(kVertexShader, kColorFragmentShader);
    if (!m.colorProgram.name || !m.texturedProgram(1).name) {
        log("The renderer cannot draw: its shaders did not build");
        m.deletePrograms();
        m.forgetObjects();
        return;
    }
    m.colorProgram.projectionUniform = glGetUniformLocation(m.colorProgram.name, "u_projection");

    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(GpuQuad) * kMaxQuads, nullptr, GL_STREAM_DRAW);

    std::vector<GLushort> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (int i = 0; i < kMaxQuads; ++i) {
        // Corners in Quad order: bl, br, tl, tr.
        const GLushort base = static_cast<GLushort>(i * 4);
        GLushort* q = &indices[static_cast<size_t>(i) * 6];
        q[0] = base;
        q[1] = base + 1;
        q[2] = base + 2;
        q[3] = base + 2;
        q[4] = base + 1;
        q[5] = base + 3;
    }
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(),
                 GL_STATIC_DRAW);

    // The defaults every draw relies on.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glstate::colorMask(true, true, true, true);
    glstate::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    m.generation = g_glGeneration;
    m.initialized = true;
    // A new surface, or the old one set up again: what it shows is not known.
    m.lastKnown = false;
    glstate::setContextReady(true);
    if (m.targetDepth > 0)
        m.applyTarget(m.targets[m.targetDepth - 1]);
}

void Renderer::invalidateGL() {
    impl_->forgetObjects();
    impl_->targetDepth = 0;
    impl_->inScreenFrame = false;
    impl_->keeping = false;
    impl_->lastKnown = false;
    notifyGLContextLost();
}

void Renderer::beginTarget(GLuint fbo, int pixelWidth, int pixelHeight, Size designArea) {
    beginTarget(fbo, pixelWidth, pixelHeight, Rect(Vec2(0, 0), designArea), false);
}

void Renderer::beginTarget(GLuint fbo, int pixelWidth, int pixelHeight, const Rect& designRect,
                           bool topRowFirst, Texture2D* texture) {
    Impl& m = *impl_;
    flush();
    if (keepsCurrentTarget() && texture) {
        // Drawing into a texture that this frame already showed on the screen: kept quads
        // would show what it holds at the frame's end, not now. Draw them whole now, as a
        // full redraw would, and the rest of the frame as it comes.
        const GLuint name = texture->getName();
        for (const DrawnQuad& q : m.frameDrawn) {
            if (q.texture != name || !name)
                continue;
            drawKeptFrame(true);
            m.keeping = false;
            break;
        }
    }
    if (m.targetDepth == kMaxTargetDepth) {
        log("Render targets nested deeper than %d; the innermost replaces the last",
            kMaxTargetDepth);
        --m.targetDepth;
    }
    Impl::Target& t = m.targets[m.targetDepth++];
    t = {fbo, pixelWidth, pixelHeight, designRect, topRowFirst, texture};
    m.setView(t);
    if (m.initialized)
        m.applyTarget(t);
}

void Renderer::endTarget() {
    Impl& m = *impl_;
    flush();
    if (m.targetDepth == 0)
        return;
    --m.targetDepth;
    if (m.targetDepth > 0) {
        m.setView(m.targets[m.targetDepth - 1]);
        if (m.initialized)
            m.applyTarget(m.targets[m.targetDepth - 1]);
    } else {
        if (m.initialized) {
            glstate::bindFramebuffer(screenFbo_);
            // Whatever a frame left restricted, the context goes back to writing everything.
            glstate::colorMask(true, true, true, true);
        }
        m.setScreenProjection();
    }
}

int Renderer::getTargetDepth() const {
    return impl_->targetDepth;
}

bool Renderer::keepsCurrentTarget() const {
    const Impl& m = *impl_;
    return m.keeping && m.inScreenFrame && m.targetDepth == m.screenFrameDepth;
}

bool Renderer::drawsCurrentTarget() const {
    if (screenDrawing_)
        return true;
    const Impl& m = *impl_;
    const GLuint fbo = m.targetDepth > 0 ? m.targets[m.targetDepth - 1].fbo : screenFbo_;
    return fbo != screenFbo_;
}

void Renderer::drawQuad(const Texture2D* texture, const Quad& quad, BlendFunc blend) {
    Impl& m = *impl_;
    // Nothing to draw: transparent black that the blend adds nowhere, or wholly outside the
    // target (a quad that only touches its edge covers no pixel either).
    if (allCornersTransparentBlack(quad) && zeroSourceKeepsDestination(blend) && !m.baselineDrawing)
        return;
    float minX = quad.bl.x, maxX = quad.bl.x, minY = quad.bl.y, maxY = quad.bl.y;
    for (const QuadVertex* v : {&quad.br, &quad.tl, &quad.tr}) {
        minX = std::min(minX, v->x);
        maxX = std::max(maxX, v->x);
        minY = std::min(minY, v->y);
        maxY = std::max(maxY, v->y);
    }
    if ((maxX <= m.view.getMinX() || minX >= m.view.getMaxX() || maxY <= m.view.getMinY() ||
         minY >= m.view.getMaxY()) &&
        !m.baselineDrawing)
        return;

    GLuint name = 0;
    Impl::Shader shader = Impl::ColorOnly;
    // A picture in an atlas page draws from the page, its coordinates carried into its region.
    float uScale = 1, uOffset = 0, vScale = 1, vOffset = 0;
    if (texture) {
        name = texture->nameForDrawing();
        // A texture with no GL picture (no context yet) has nothing to show.
        if (!name)
            return;
        shader = Impl::Textured;
        texture->regionMapping(uScale, uOffset, vScale, vOffset);
    }
    if (m.quadCount == kMaxQuads)
        flush();
    const float pixels = (maxX - minX) * (maxY - minY) * m.pixelsPerDesignArea;
    Impl::Batch* last = m.batchCount ? &m.batches[m.batchCount - 1] : nullptr;
    // Opaque over what is there: drawn unblended, the same pixels, when it is large or follows
    // quads drawn so.
    const BlendFunc unblended{GL_ONE, GL_ZERO};
    const bool opaqueOver = texture && blend == BlendFunc::premultiplied() && texture->isOpaque() &&
                            allCornersOpaque(quad) && !m.baselineDrawing;
    if (opaqueOver && (pixels >= kOpaqueQuadPixels ||
                       (last && last->blend == unblended && last->shader == Impl::Textured &&
                        last->colorMask == m.colorMask)))
        blend = unblended;
    int slot = 0;
    bool fits =
        last && last->blend == blend && last->shader == shader && last->colorMask == m.colorMask;
    if (fits && shader == Impl::Textured) {
        while (slot < last->textureCount && last->textures[slot] != name) ++slot;
        const bool mixes = last->textureCount > 1 || slot == last->textureCount;
        if (mixes && !m.baselineDrawing && last->pixels + pixels > kMixedBatchPixels)
            fits = false;  // cheaper as a draw call of its own than sampled again everywhere
        else if (slot == last->textureCount && slot == m.textureUnits)
            fits = false;
        else if (slot == last->textureCount)
            last->textures[last->textureCount++] = name;
    }
    if (!fits) {
        if (m.batchCount == kMaxBatches)
            flush();
        Impl::Batch& b = m.batches[m.batchCount++];
        b.blend = blend;
        b.shader = shader;
        b.colorMask = m.colorMask;
        b.firstQuad = m.quadCount;
        b.quadCount = 0;
        b.pixels = 0;
        b.textureCount = shader == Impl::Textured ? 1 : 0;
        b.textures[0] = name;
        slot = 0;
        last = &b;
    }
    const int quadIndex = m.quadCount;
    GpuQuad& out = m.quads[static_cast<size_t>(m.quadCount++)];
    const QuadVertex* in[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int c = 0; c < 4; ++c) {
        const QuadVertex& v = *in[c];
        out.corners[c] = {v.x, v.y, v.u * uScale + uOffset,  v.v * vScale + vOffset, v.r, v.g,
                          v.b, v.a, static_cast<float>(slot)};
    }
    if (keepsCurrentTarget()) {
        // What this quad does to the screen's pixels, for comparing with the last frame.
        DrawnQuad drawn;
        std::memset(&drawn, 0, sizeof drawn);
        for (int c = 0; c < 4; ++c) {
            const GpuVertex& v = out.corners[c];
            drawn.corners[c * 4 + 0] = v.x;
            drawn.corners[c * 4 + 1] = v.y;
            drawn.corners[c * 4 + 2] = v.u;
            drawn.corners[c * 4 + 3] = v.v;
            drawn.colors[c * 4 + 0] = v.r;
            drawn.colors[c * 4 + 1] = v.g;
            drawn.colors[c * 4 + 2] = v.b;
            drawn.colors[c * 4 + 3] = v.a;
        }
        drawn.texture = name;
        const unsigned long long stamp = texture ? texture->getContentStamp() : 0;
        const bool renderTexture = texture && texture->isRenderTarget();
        drawn.textureContent = renderTexture ? 0 : stamp;
        m.frameRenderTextures.push_back(renderTexture ? texture : nullptr);
        m.frameStamps.push_back(stamp);
        drawn.blendSrc = static_cast<std::uint16_t>(blend.src);
        drawn.blendDst = static_cast<std::uint16_t>(blend.dst);
        drawn.colorMask = m.colorMask;
        m.frameDrawn.push_back(drawn);
        const PixelRect box = m.screenBox(minX, minY, maxX, maxY);
        // Where its texels are transparent black the quad leaves the screen as it is: its box
        // is what its visible texels cover.
        PixelRect visible = box;
        if (texture && !renderTexture && !m.baselineDrawing && !texture->isOpaque() &&
            zeroSourceKeepsDestination(blend))
            visible = m.visibleBox(out, *texture, box);
        m.frameBoxes.push_back(visible);
        m.frameClipped.push_back(box.area() - visible.area() >= kClippedQuadPixels ? 1 : 0);
    }
    ++last->quadCount;
    last->pixels += pixels;
    ++quads_;
    if (opaqueOver && blend != unblended)
        m.growOpaqueRun(quadIndex, name, pixels);
    else
        m.opaqueRunFirst = -1;
}

int Renderer::getTexturesPerDrawCall() const {
    return impl_->textureUnits;
}

void Renderer::setBaselineDrawing(bool baseline) {
    flush();
    impl_->baselineDrawing = baseline;
}

void Renderer::drawColoredFan(const Vec2* points, int count, Color4F color, BlendFunc blend) {
    if (!points || count < 3)
        return;
    const unsigned char r = colorByte(color.r), g = colorByte(color.g), b = colorByte(color.b),
                        a = colorByte(color.a);
    auto corner = [&](Vec2 p) { return QuadVertex{p.x, p.y, 0, 0, r, g, b, a}; };
    // Each triangle of the fan rides in a quad whose last corner repeats its third.
    for (int i = 1; i + 1 < count; ++i) {
        Quad q;
        q.bl = corner(points[0]);
        q.br = corner(points[i]);
        q.tl = corner(points[i + 1]);
        q.tr = q.tl;
        drawQuad(nullptr, q, blend);
    }
}

void Renderer::setColorMask(bool r, bool g, bool b, bool a) {
    impl_->colorMask = maskBits(r, g, b, a);
}

void Renderer::clear(float r, float g, float b, float a) {
    Impl& m = *impl_;
    flush();
    if (keepsCurrentTarget()) {
        // Nothing drawn before it shows: the frame starts over from this clear.
        m.startFrameRecord();
        m.frameCleared = true;
        const float colour[4] = {r, g, b, a};
        std::memcpy(m.frameClear, colour, sizeof colour);
        return;
    }
    if (!m.initialized || !drawsCurrentTarget())
        return;
    glstate::colorMask(true, true, true, true);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    m.markTargetDrawn(screenFbo_, false);
}

void Renderer::flush() {
    Impl& m = *impl_;
    m.opaqueRunFirst = -1;
    if (m.batchCount == 0)
        return;
    if (keepsCurrentTarget()) {
        // Kept for the frame's end; counted now, as drawn.
        const int offset = static_cast<int>(m.frameQuads.size());
        m.frameQuads.insert(m.frameQuads.end(), m.quads.begin(), m.quads.begin() + m.quadCount);
        for (int i = 0; i < m.batchCount; ++i) {
            m.frameBatches.push_back(m.batches[i]);
            m.frameBatches.back().firstQuad += offset;
        }
        drawCalls_ += m.batchCount;
        m.quadCount = 0;
        m.batchCount = 0;
        return;
    }
    if (!m.initialized || !drawsCurrentTarget()) {
        // Built and batched all the same; only GL never sees them.
        if (m.initialized)
            drawCalls_ += m.batchCount;
        m.quadCount = 0;
        m.batchCount = 0;
        return;
    }
    drawCalls_ += submitBatches(m.quads.data(), m.quadCount, m.batches, m.batchCount);
    m.markTargetDrawn(screenFbo_, true);
    m.quadCount = 0;
    m.batchCount = 0;
}

int Renderer::submitBatches(const void* quadData, int quadCount, const void* batchData,
                            int batchCount) {
    Impl& m = *impl_;
    const auto* quads = static_cast<const GpuQuad*>(quadData);
    const auto* batches = static_cast<const Impl::Batch*>(batchData);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    // Fresh storage of the size drawn, so the driver need not wait for draws still reading the
    // old one, nor make (and fault in) room for a whole buffer of quads each time.
    glBufferData(GL_ARRAY_BUFFER, sizeof(GpuQuad) * static_cast<size_t>(quadCount), quads,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glEnableVertexAttribArray(kTextureSlotAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
    glVertexAttribPointer(kTextureSlotAttribute, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, textureSlot)));

    int drawn = 0;
    for (int i = 0; i < batchCount; ++i) {
        const Impl::Batch& b = batches[i];
        Impl::Program& program =
            b.shader == Impl::ColorOnly
                ? m.colorProgram
                : m.texturedProgram(m.baselineDrawing ? m.textureUnits : b.textureCount);
        if (!program.name)
            continue;
        glstate::useProgram(program.name);
        if (!program.projectionKnown ||
            std::memcmp(program.projection, m.projection, sizeof(m.projection)) != 0) {
            glUniform4fv(program.projectionUniform, 1, m.projection);
            std::memcpy(program.projection, m.projection, sizeof(m.projection));
            program.projectionKnown = true;
        }
        for (int unit = 0; unit < b.textureCount; ++unit)
            glstate::bindTexture(unit, b.textures[unit]);
        glstate::blendFunc(b.blend.src, b.blend.dst);
        glstate::colorMask(b.colorMask & 1, b.colorMask & 2, b.colorMask & 4, b.colorMask & 8);
        glDrawElements(
            GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(GLushort)));
        ++drawn;
    }
    return drawn;
}

// ---- frames on the screen

void Renderer::setScreenContentAge(int frames) {
    impl_->contentAge = frames;
}

void Renderer::forgetScreenContents() {
    impl_->lastKnown = false;
}

void Renderer::beginScreenFrame(int pixelWidth, int pixelHeight, Size designArea) {
    Impl& m = *impl_;
    beginTarget(screenFbo_, pixelWidth, pixelHeight, Rect(Vec2(0, 0), designArea), false);
    m.inScreenFrame = true;
    m.screenFrameDepth = m.targetDepth;
    m.startFrameRecord();
    m.frameCleared = false;
    m.screenWidth = pixelWidth;
    m.screenHeight = pixelHeight;
    m.pixelsPerPointX = designArea.width > 0 ? pixelWidth / designArea.width : 1.0f;
    m.pixelsPerPointY = designArea.height > 0 ? pixelHeight / designArea.height : 1.0f;
    m.keeping = redraw_ == Redraw::Changed && m.initialized && screenDrawing_ && m.targetDepth == 1;
    if (m.lastFbo != screenFbo_ || m.lastWidth != pixelWidth || m.lastHeight != pixelHeight)
        m.lastKnown = false;
}

void Renderer::endScreenFrame() {
    Impl& m = *impl_;
    if (!m.inScreenFrame) {
        endTarget();
        return;
    }
    flush();
    ScreenFrame frame;
    if (m.keeping) {
        frame = drawKeptFrame(false);
        std::swap(m.lastDrawn, m.frameDrawn);
        std::swap(m.lastBoxes, m.frameBoxes);
        std::swap(m.lastStamps, m.frameStamps);
        std::memcpy(m.lastClear, m.frameClear, sizeof m.lastClear);
        m.lastKnown = m.frameCleared;
        m.lastFbo = screenFbo_;
        m.lastWidth = m.screenWidth;
        m.lastHeight = m.screenHeight;
    } else {
        // Drawn as it came (whole), drawn in part before a render texture forced it, or not
        // drawn at all: either way the next frame cannot build on a record of this one.
        if (m.initialized && screenDrawing_) {
            frame.changed = frame.whole = true;
            frame.rects = 1;
            frame.pixels = static_cast<long long>(m.screenWidth) * m.screenHeight;
        }
        m.lastKnown = false;
    }
    lastScreenFrame_ = frame;
    m.inScreenFrame = false;
    m.keeping = false;
    m.startFrameRecord();
    endTarget();
}

Renderer::ScreenFrame Renderer::drawKeptFrame(bool whole) {
    Impl& m = *impl_;
    ScreenFrame frame;
    const PixelRect screen{0, 0, m.screenWidth, m.screenHeight};
    // The frame can be compared with what the screen shows only over the same clear.
    const bool comparable = !whole && m.lastKnown && m.frameCleared &&
                            std::memcmp(m.lastClear, m.frameClear, sizeof m.lastClear) == 0;
    m.damage.clear();
    // What changed since the last frame alone, whole when that is not known.
    DamageRegion& ownChanges = m.frameChanges;
    ownChanges.clear();
    ownChanges.add(screen);
    if (comparable) {
        m.matcher.match(m.lastDrawn, m.frameDrawn, m.lastMatched, m.frameMatched);
        for (size_t i = 0; i < m.lastDrawn.size(); ++i) {
            if (!m.lastMatched[i])
                m.damage.add(m.lastBoxes[i]);
        }
        for (size_t i = 0; i < m.frameDrawn.size(); ++i) {
            if (!m.frameMatched[i]) {
                m.damage.add(m.frameBoxes[i]);
                continue;
            }
            // A render texture shown as before: what changed in its picture, on the screen.
            const Texture2D* texture = m.frameRenderTextures[i];
            const int partner = m.matcher.partnerOf(i);
            if (texture && m.lastStamps[static_cast<size_t>(partner)] != m.frameStamps[i])
                m.damage.add(
                    changedPartOnScreen(i, *texture, m.lastStamps[static_cast<size_t>(partner)]));
        }
        if (m.damage.isEmpty()) {
            lastScreenFrame_ = frame;
            return frame;  // the screen already shows this frame
        }
        // A screen that holds the frame before the last needs the last one's changes too.
        ownChanges = m.damage;
        if (m.contentAge == 2) {
            for (const PixelRect& r : m.lastDamage.rects()) m.damage.add(r);
        }
    }
    whole =
        !comparable || (m.contentAge != 1 && m.contentAge != 2) ||
        m.damage.area() * kWholeFrameShareDenominator >= screen.area() * kWholeFrameShareNumerator;

    frame.changed = true;
    frame.whole = whole;
    if (whole) {
        m.damage.clear();
        m.damage.add(screen);
        if (m.frameCleared) {
            glstate::colorMask(true, true, true, true);
            glClearColor(m.frameClear[0], m.frameClear[1], m.frameClear[2], m.frameClear[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        drawKeptQuads(nullptr);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glstate::colorMask(true, true, true, true);
        glClearColor(m.frameClear[0], m.frameClear[1], m.frameClear[2], m.frameClear[3]);
        for (const PixelRect& r : m.damage.rects()) {
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            // Under a background that replaces every pixel of the rectangle, a clear would
            // be painted over at once.
            if (!m.firstQuadReplaces(r)) {
                glstate::colorMask(true, true, true, true);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            drawKeptQuads(&r);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    frame.rects = static_cast<int>(m.damage.rects().size());
    frame.pixels = m.damage.area();
    std::swap(m.lastDamage, m.frameChanges);
    lastScreenFrame_ = frame;
    return frame;
}

PixelRect Renderer::changedPartOnScreen(size_t index, const Texture2D& texture,
                                        unsigned long long since) const {
    const Impl& m = *impl_;
    const PixelRect& box = m.frameBoxes[index];
    int x0, y0, x1, y1;
    if (!texture.changedSince(since, x0, y0, x1, y1))
        return box;
    if (x1 <= x0 || y1 <= y0)
        return PixelRect();
    // Corners bl, br, tl, tr: only an upright quad whose u runs along x and v along y maps
    // texels to the screen by two linear scales.
    const GpuVertex* c = m.frameQuads[index].corners;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[2].x || c[1].x != c[3].x ||
        c[0].v != c[1].v || c[2].v != c[3].v || c[0].u != c[2].u || c[1].u != c[3].u ||
        c[0].u == c[1].u || c[0].v == c[2].v)
        return box;
    const float w = static_cast<float>(texture.getWidth()),
                h = static_cast<float>(texture.getHeight());
    // A texel more each way: linear filtering reads the neighbours.
    auto xAt = [&](float texel) {
        return c[0].x + (texel / w - c[0].u) * (c[1].x - c[0].x) / (c[1].u - c[0].u);
    };
    auto yAt = [&](float texel) {
        return c[0].y + (texel / h - c[0].v) * (c[2].y - c[0].y) / (c[2].v - c[0].v);
    };
    const float ax = xAt(static_cast<float>(x0 - 1)), bx = xAt(static_cast<float>(x1 + 1));
    const float ay = yAt(static_cast<float>(y0 - 1)), by = yAt(static_cast<float>(y1 + 1));
    PixelRect part =
        m.screenBox(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
    part.x0 = std::max(part.x0, box.x0);
    part.y0 = std::max(part.y0, box.y0);
    part.x1 = std::min(part.x1, box.x1);
    part.y1 = std::min(part.y1, box.y1);
    return part;
}

void Renderer::drawKeptQuads(const PixelRect* clip) {
    Impl& m = *impl_;
    int staged = 0;
    m.stagingBatches.clear();
    auto submit = [&] {
        if (staged > 0)
            submitBatches(m.staging.data(), staged, m.stagingBatches.data(),
                          static_cast<int>(m.stagingBatches.size()));
        staged = 0;
        m.stagingBatches.clear();
    };
    // The scissor now set: the clip, or the clip cut to a quad's visible texels.
    PixelRect scissor = clip ? *clip : PixelRect();
    for (const Impl::Batch& b : m.frameBatches) {
        bool open = false;  // this batch has a run in the staging buffer
        for (int q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
            const PixelRect& box = m.frameBoxes[static_cast<size_t>(q)];
            if (clip && !box.intersects(*clip))
                continue;
            if (clip) {
                PixelRect wanted = *clip;
                if (m.frameClipped[static_cast<size_t>(q)]) {
                    wanted.x0 = std::max(wanted.x0, box.x0);
                    wanted.y0 = std::max(wanted.y0, box.y0);
                    wanted.x1 = std::min(wanted.x1, box.x1);
                    wanted.y1 = std::min(wanted.y1, box.y1);
                }
                if (!(wanted == scissor)) {
                    submit();
                    open = false;
                    glScissor(wanted.x0, wanted.y0, wanted.x1 - wanted.x0, wanted.y1 - wanted.y0);
                    scissor = wanted;
                }
            }
            if (staged == kMaxQuads) {
                submit();
                open = false;
            }
            if (!open) {
                m.stagingBatches.push_back(b);
                m.stagingBatches.back().firstQuad = staged;
                m.stagingBatches.back().quadCount = 0;
                open = true;
            }
            m.staging[static_cast<size_t>(staged++)] = m.frameQuads[static_cast<size_t>(q)];
            ++m.stagingBatches.back().quadCount;
        }
    }
    submit();
    if (clip && !(scissor == *clip))
        glScissor(clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0);
}

bool saveFramebufferPng(const std::string& path, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return false;
    const size_t row = static_cast<size_t>(pixelWidth) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(pixelHeight));
    glstate::clearErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL's first row is the bottom one; a picture file starts at the top. The screen's alpha is
    // not what the player sees, so the shot is opaque.
    std::vector<unsigned char> picture(pixels.size());
    for (int y = 0; y < pixelHeight; ++y) {
        const unsigned char* src = &pixels[row * static_cast<size_t>(pixelHeight - 1 - y)];
        unsigned char* dst = &picture[row * static_cast<size_t>(y)];
        std::memcpy(dst, src, row);
        for (size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return savePng(path, picture.data(), pixelWidth, pixelHeight);
}

}  // namespace engine
