// A mirror of the GL state the engine sets most often, so that redundant GL calls are skipped.
// GL state belongs to the context current on this thread; the engine draws from one thread
// and one context, so one cache serves every renderer, texture and render texture.
#pragma once

#include <GLES2/gl2.h>

namespace engine {
namespace glstate {

// Everything unknown: the next request of each state is issued to GL.
void invalidate();

// Binds on texture unit 0 (uploads and single-texture use).
void bindTexture(GLuint name);
// Binds on the given unit (0 .. kMaxTextureUnits - 1).
void bindTexture(int unit, GLuint name);
constexpr int kMaxTextureUnits = 8;
// Call before deleting a texture: a later texture may get the same name.
void forgetTexture(GLuint name);
void bindFramebuffer(GLuint fbo);
// The framebuffer bound through the cache (queried from GL when unknown).
GLuint boundFramebuffer();
void useProgram(GLuint program);
void forgetProgram(GLuint program);
// (GL_ONE, GL_ZERO) switches blending off: the same pixels, without reading the target.
void blendFunc(GLenum src, GLenum dst);
void colorMask(bool r, bool g, bool b, bool a);
void viewport(int x, int y, int width, int height);

// Reads and clears every error flag GL has raised so far. A step that judges its own GL calls
// by glGetError calls this first, so an earlier, unrelated error is not taken for its own.
void clearErrors();

// A renderer has set up the current context (its programs exist): textures may upload now.
void setContextReady(bool ready);
bool isContextReady();

}  // namespace glstate
}  // namespace engine
