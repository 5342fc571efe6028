#include "engine/render/GLStateCache.h"

#include <array>

namespace engine {
namespace glstate {
namespace {

// One piece of GL state as the cache knows it: unknown until it is first set through the cache.
template <class T>
struct Known {
    bool known = false;
    T value{};

    // True when GL must be told: the state is unknown or differs from `wanted`. From then on
    // the cache holds `wanted`.
    bool change(const T& wanted) {
        if (known && value == wanted)
            return false;
        known = true;
        value = wanted;
        return true;
    }
};

struct Cache {
    Known<int> activeUnit;
    Known<GLuint> texture[kMaxTextureUnits];
    Known<GLuint> framebuffer;
    Known<GLuint> program;
    Known<bool> blending;
    Known<std::array<GLenum, 2>> blend;
    Known<std::array<bool, 4>> mask;
    Known<std::array<int, 4>> viewport;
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
    if (!c.texture[unit].change(name))
        return;
    if (c.activeUnit.change(unit))
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, name);
}

void forgetTexture(GLuint name) {
    Cache& c = cache();
    for (Known<GLuint>& texture : c.texture)
        if (texture.value == name)
            texture.known = false;
}

void bindFramebuffer(GLuint fbo) {
    if (cache().framebuffer.change(fbo))
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

GLuint boundFramebuffer() {
    Known<GLuint>& framebuffer = cache().framebuffer;
    if (!framebuffer.known) {
        GLint fbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        framebuffer.change(static_cast<GLuint>(fbo));
    }
    return framebuffer.value;
}

void useProgram(GLuint program) {
    if (cache().program.change(program))
        glUseProgram(program);
}

void forgetProgram(GLuint program) {
    Known<GLuint>& current = cache().program;
    if (current.value == program)
        current.known = false;
}

void blendFunc(GLenum src, GLenum dst) {
    // Replacing the target outright is the same without blending, which need not read it.
    const bool blending = !(src == GL_ONE && dst == GL_ZERO);
    if (cache().blending.change(blending)) {
        if (blending)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    if (blending && cache().blend.change({src, dst}))
        glBlendFunc(src, dst);
}

void colorMask(bool r, bool g, bool b, bool a) {
    if (cache().mask.change({r, g, b, a}))
        glColorMask(r, g, b, a);
}

void viewport(int x, int y, int width, int height) {
    if (cache().viewport.change({x, y, width, height}))
        glViewport(x, y, width, height);
}

void setContextReady(bool ready) {
    cache().contextReady = ready;
}
bool isContextReady() {
    return cache().contextReady;
}

void clearErrors() {
    // GL keeps one flag per kind of error; glGetError returns and clears one at a time.
    for (int kind = 0; kind < 16 && glGetError() != GL_NO_ERROR; ++kind) {
    }
}

}  // namespace glstate
}  // namespace engine
