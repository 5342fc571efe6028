// Small value types of the 2D engine: points, sizes, rectangles and affine transforms.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges count: a point on the border is inside. A rectangle without area (no width or no
    // height: the box of a node shrunk to nothing on an axis, or of a picture that is missing)
    // contains no point, so such a node is never hit through its box either.
    constexpr bool containsPoint(Vec2 p) const {
        return size.width > 0 && size.height > 0 && p.x >= getMinX() && p.x <= getMaxX() &&
               p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge or at a corner intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` in a y-up space.
    static AffineTransform rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // (*this) * o: apply o first, then *this.
    AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest axis-aligned rectangle holding the transformed rectangle.
    Rect apply(const Rect& r) const {
        const Vec2 p[4] = {
            apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
            apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // False when the transform squashes the plane onto a line or a point (a scale of 0 on
    // either axis), or holds a value that is not a number.
    bool isInvertible() const {
        const float det = a * d - b * c;
        return det != 0.0f && std::isfinite(det) && std::isfinite(1.0f / det);
    }
    // A transform without an inverse has no point of its own for any outside point: every
    // component of its "inverse" is NaN, so a point carried through it is inside no rectangle.
    AffineTransform inverse() const {
        if (!isInvertible()) {
            const float nan = std::nanf("");
            return {nan, nan, nan, nan, nan, nan};
        }
        const float det = a * d - b * c;
        const float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
};

// The design area stretched over a frame of pixels (exact fit, the only fit there is): a view
// point (pixels, origin top left) to a design point (origin bottom left), and back. The
// director's touches and the hosts' scripts and recordings all map through these two. A size
// that is not positive maps nothing: the point comes back as it went in.
inline Vec2 viewToDesign(Vec2 view, Size design, Size frame) {
    if (frame.width <= 0 || frame.height <= 0)
        return view;
    return Vec2(view.x * design.width / frame.width,
                design.height - view.y * design.height / frame.height);
}
inline Vec2 designToView(Vec2 point, Size design, Size frame) {
    if (design.width <= 0 || design.height <= 0)
        return point;
    return Vec2(point.x * frame.width / design.width,
                (design.height - point.y) * frame.height / design.height);
}

}  // namespace engine
