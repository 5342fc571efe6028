#include "engine/render/GLStateCache.h"

namespace engine {
namespace glstate {
namespace {

struct Cache {
    bool activeUnitKnown = false;
    int activeUnit = 0;
    bool textureKnown[kMaxTextureUnits] = {};
    GLuint texture[kMaxTextureUnits] = {};
    bool framebufferKnown = false;
    GLuint framebuffer = 0;
    bool programKnown = false;
    GLuint program = 0;
    bool blendKnown = false;
    GLenum blendSrc = 0, blendDst = 0;
    bool maskKnown = false;
    bool mask[4] = {true, true, true, true};
    bool viewportKnown = false;
    int viewport[4] = {0, 0, 0, 0};
    bool contextReady = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

void invalidate() {
    const bool ready = cache().contextReady;
    cache() = Cache();
    cache().contextReady = ready;
}

void bindTexture(GLuint name) {
    bindTexture(0, name);
}

void bindTexture(int unit, GLuint name) {
    Cache& c = cache();
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    if (c.textureKnown[unit] && c.texture[unit] == name)
        return;
    if (!c.activeUnitKnown || c.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        c.activeUnitKnown = true;
        c.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    c.textureKnown[unit] = true;
    c.texture[unit] = name;
}

void forgetTexture(GLuint name) {
    Cache& c = cache();
    for (int unit = 0; unit < kMaxTextureUnits; ++unit)
        if (c.texture[unit] == name)
            c.textureKnown[unit] = false;
}

void bindFramebuffer(GLuint fbo) {
    Cache& c = cache();
    if (c.framebufferKnown && c.framebuffer == fbo)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    c.framebufferKnown = true;
    c.framebuffer = fbo;
}

GLuint boundFramebuffer() {
    Cache& c = cache();
    if (!c.framebufferKnown) {
        GLint fbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        c.framebuffer = static_cast<GLuint>(fbo);
        c.framebufferKnown = true;
    }
    return c.framebuffer;
}

void useProgram(GLuint program) {
    Cache& c = cache();
    if (c.programKnown && c.program == program)
        return;
    glUseProgram(program);
    c.programKnown = true;
    c.program = program;
}

void forgetProgram(GLuint program) {
    Cache& c = cache();
    if (c.program == program)
        c.programKnown = false;
}

void blendFunc(GLenum src, GLenum dst) {
    Cache& c = cache();
    if (c.blendKnown && c.blendSrc == src && c.blendDst == dst)
        return;
    glBlendFunc(src, dst);
    c.blendKnown = true;
    c.blendSrc = src;
    c.blendDst = dst;
}

void colorMask(bool r, bool g, bool b, bool a) {
    Cache& c = cache();
    if (c.maskKnown && c.mask[0] == r && c.mask[1] == g && c.mask[2] == b && c.mask[3] == a)
        return;
    glColorMask(r, g, b, a);
    c.maskKnown = true;
    c.mask[0] = r;
    c.mask[1] = g;
    c.mask[2] = b;
    c.mask[3] = a;
}

void viewport(int x, int y, int width, int height) {
    Cache& c = cache();
    if (c.viewportKnown && c.viewport[0] == x && c.viewport[1] == y && c.viewport[2] == width &&
        c.viewport[3] == height)
        return;
    glViewport(x, y, width, height);
    c.viewportKnown = true;
    c.viewport[0] = x;
    c.viewport[1] = y;
    c.viewport[2] = width;
    c.viewport[3] = height;
}

void setContextReady(bool ready) {
    cache().contextReady = ready;
}
bool isContextReady() {
    return cache().contextReady;
}

}  // namespace glstate
}  // namespace engine
