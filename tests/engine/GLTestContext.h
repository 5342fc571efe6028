// GL for the engine tests: the binary's one headless GL ES 2.0 context (support/TestGL.h), the
// director's renderer set up on it, and pixel read-back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/shared/HeadlessGL.h"
#include "support/CleanEngineTest.h"
#include "support/TestGL.h"

namespace gltest {

constexpr int kFrameWidth = testsupport::kScreenWidth;
constexpr int kFrameHeight = testsupport::kScreenHeight;

// The binary's context, current (tests/support/TestGL.h: the same one the game tests draw into).
inline hosts::HeadlessGLContext* context(std::string* whyNot = nullptr) {
    return testsupport::testGLContext(whyNot);
}

// The director's renderer, ready to draw into the context's screen framebuffer.
inline engine::Renderer& renderer() {
    return testsupport::screenRenderer();
}

using Pixel = std::array<int, 4>;

// One pixel of the framebuffer bound now, counted from the bottom left as GL does.
inline Pixel pixelAt(int x, int y) {
    unsigned char p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    for (size_t i = 0; i < 4; ++i)
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance)
            return false;
    return true;
}

// The colour only: what the player sees of a screen pixel (its alpha shows nowhere).
inline bool nearRgb(const Pixel& a, const Pixel& b, int tolerance = 2) {
    return near({a[0], a[1], a[2], 0}, {b[0], b[1], b[2], 0}, tolerance);
}

inline std::string show(const Pixel& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ", " + std::to_string(p[3]) + ")";
}

// Tests that draw: an engine reset to a new process's state on the binary's one context, the
// renderer set up on it; fail early and clearly when no context can be made.
class GLTest : public testsupport::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        std::string error;
        ASSERT_NE(context(&error), nullptr) << "no headless GL context: " << error;
        renderer();
    }
};

}  // namespace gltest

#define EXPECT_PIXEL_NEAR(actual, expected)           \
    EXPECT_TRUE(::gltest::near((actual), (expected))) \
        << "pixel " << ::gltest::show(actual) << ", expected " << ::gltest::show(expected)

#define EXPECT_RGB_NEAR(actual, expected)                                    \
    EXPECT_TRUE(::gltest::nearRgb((actual), (expected)))                     \
        << "pixel " << ::gltest::show(actual) << ", expected the colour of " \
        << ::gltest::show(expected)
