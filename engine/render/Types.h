// Drawing value types shared by nodes and the renderer.
#pragma once

#include <GLES2/gl2.h>

namespace engine {

// A pair of GL blend factors. Textures are premultiplied, so the default is
// (ONE, ONE_MINUS_SRC_ALPHA).
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
};

// One corner of a textured quad as the renderer takes it: position in the current target's
// design points, texture coordinates, premultiplied colour. Textures store the top row of
// their picture first, so v = 0 is the picture's top edge and v = 1 its bottom edge (render
// textures too: they draw top row first).
struct QuadVertex {
    float x, y;
    float u, v;
    unsigned char r, g, b, a;
};

struct Quad {
    QuadVertex bl, br, tl, tr;
};

// A colour channel of 0 to 1 as a vertex byte; values outside are clamped.
inline unsigned char colorByte(float v) {
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

}  // namespace engine
