// The renderer drawing onto the test context's screen: a fixture that targets the whole
// design area, cleared to black, with white 1 x 1 textures to batch, and a quad helper.
#pragma once

#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace testsupport {

// A quad covering (x0, y0) to (x1, y1) in design points, in one colour.
inline engine::Quad rectQuad(float x0, float y0, float x1, float y1, unsigned char r,
                             unsigned char g, unsigned char b, unsigned char a) {
    engine::Quad q;
    q.bl = {x0, y0, 0, 1, r, g, b, a};
    q.br = {x1, y0, 1, 1, r, g, b, a};
    q.tl = {x0, y1, 0, 0, r, g, b, a};
    q.tr = {x1, y1, 1, 0, r, g, b, a};
    return q;
}

// kCount white textures; the screen targeted, cleared and its counts reset. Every state a
// test may change (colour mask, screen drawing, nested targets) is put back afterwards.
template <int kCount>
class RendererFixture : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        const unsigned char white[] = {255, 255, 255, 255};
        for (engine::Texture2D*& t : textures_) {
            t = engine::Texture2D::createWithPixels(white, 1, 1);
            t->retain();
        }
        engine::AutoreleasePool::drain();
        screen().beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                             gltest::kFrameHeight, engine::Size(768, 1024));
        screen().clear(0, 0, 0, 1);
        screen().resetStats();
    }
    void TearDown() override {
        screen().setColorMask(true, true, true, true);
        screen().setScreenDrawing(true);
        while (screen().getTargetDepth() > 0) screen().endTarget();
        for (engine::Texture2D* t : textures_) t->release();
        GLTest::TearDown();
    }
    engine::Renderer& screen() { return gltest::renderer(); }
    static constexpr int kTextures = kCount;
    engine::Texture2D* textures_[kCount] = {};
};

}  // namespace testsupport
