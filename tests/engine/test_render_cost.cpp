// What the renderer leaves out: quads outside the target or invisible under their blend,
// blending under a large opaque picture, mixed batches over large areas, and everything on the
// screen while screen drawing is off (render textures still draw).
#include <gtest/gtest.h>

#include <vector>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "test_renderer_support.h"

namespace {

using engine::BlendFunc;
using engine::Quad;
using gltest::Pixel;

using testsupport::rectQuad;

using RenderCostTest = testsupport::RendererFixture<2>;

TEST_F(RenderCostTest, QuadsThatCannotChangeAPixelAreLeftOut) {
    struct Case {
        const char* name;
        Quad quad;
        BlendFunc blend;
        int quads;  // counted, i.e. drawn
    };
    const BlendFunc normal = BlendFunc::premultiplied();
    // The target spans 0 to 768 and 0 to 1024, and sharing an edge with it covers no pixel: a quad
    // starting at x = 768 is dropped. The one from -10 to 5 still covers 5 x 5 pixels. A fully
    // transparent quad may go when the blend leaves the destination as it was, as 0 + destination
    // * (1 - 0) does.
    const Case cases[] = {
        {"inside", rectQuad(10, 10, 20, 20, 255, 255, 255, 255), normal, 1},
        {"left of the target", rectQuad(-30, 10, -1, 20, 255, 255, 255, 255), normal, 0},
        {"touching its right edge from outside", rectQuad(768, 10, 800, 20, 255, 255, 255, 255),
         normal, 0},
        {"above it", rectQuad(10, 1024, 20, 1100, 255, 255, 255, 255), normal, 0},
        {"across its corner", rectQuad(-10, -10, 5, 5, 255, 255, 255, 255), normal, 1},
        {"opacity 0", rectQuad(10, 10, 20, 20, 0, 0, 0, 0), normal, 0},
        {"opacity 0, additive", rectQuad(10, 10, 20, 20, 0, 0, 0, 0), {GL_SRC_ALPHA, GL_ONE}, 0},
        // These overwrite what is under them even with nothing to add.
        {"opacity 0, replacing", rectQuad(10, 10, 20, 20, 0, 0, 0, 0), {GL_ONE, GL_ZERO}, 1},
        {"opacity 0, multiplying",
         rectQuad(10, 10, 20, 20, 0, 0, 0, 0),
         {GL_ZERO, GL_SRC_COLOR},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().resetStats();
        screen().drawQuad(textures_[0], c.quad, c.blend);
        screen().flush();
        // Quads left out are not counted, so this number tells whether the quad reached a batch.
        EXPECT_EQ(screen().getQuadCount(), c.quads);
    }
}

TEST_F(RenderCostTest, AnInvisibleQuadThatStillWritesIsDrawn) {
    screen().clear(0, 1, 0, 1);
    screen().drawQuad(textures_[0], rectQuad(0, 0, 100, 100, 0, 0, 0, 0), {GL_ONE, GL_ZERO});
    screen().flush();
    // Green with alpha 1 has become zero in every channel, so the quad was really drawn and not
    // merely counted.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(50, 50), (Pixel{0, 0, 0, 0}));
}

TEST_F(RenderCostTest, ALargeOpaquePictureReplacesWhatIsUnderItAndOthersStillBlend) {
    // Both pixels of a picture are equal, so filtering across the stretched quad cannot alter the
    // colour.
    const unsigned char green[] = {10, 200, 30, 255, 10, 200, 30, 255};
    const unsigned char halfBlue[] = {0, 0, 255, 128, 0, 0, 255, 128};
    engine::Texture2D* opaque = engine::Texture2D::createWithPixels(green, 2, 1);
    engine::Texture2D* translucent = engine::Texture2D::createWithPixels(halfBlue, 2, 1);
    // Opacity is a property of the pixels, and one of the two conditions for skipping the blend:
    // the quad's own alpha must be full too.
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(translucent->isOpaque());
    const Quad full = rectQuad(0, 0, 768, 1024, 255, 255, 255, 255);
    // Without blending (it covers the screen and hides what is under it): the same pixels.
    screen().clear(1, 0, 0, 1);
    screen().drawQuad(opaque, full, BlendFunc::premultiplied());
    screen().flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(400, 500), (Pixel{10, 200, 30, 255}));
    // Then a translucent picture over it blends, large or small.
    screen().drawQuad(translucent, full, BlendFunc::premultiplied());
    // The texture is opaque, but the quad's alpha of 128 is not, so this must blend even though
    // its picture would qualify.
    screen().drawQuad(opaque, rectQuad(0, 0, 10, 10, 128, 128, 128, 128),
                      BlendFunc::premultiplied());
    screen().flush();
    // The blue is multiplied by its alpha to 128 and the green picture keeps about half: 30 * 127
    // / 255 is 15, and 128 + 15 = 143.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(400, 500), (Pixel{5, 100, 143, 255}));
    // The tinted picture adds about (5, 100, 15) to half of (5, 100, 143), which gives roughly (8,
    // 150, 87).
    EXPECT_PIXEL_NEAR(gltest::pixelAt(5, 5), (Pixel{8, 150, 87, 255}));
    engine::AutoreleasePool::drain();
}

TEST_F(RenderCostTest, RunsOfSmallOpaqueQuadsDrawUnblendedInCallsOfTheirOwn) {
    struct Case {
        const char* name;
        const char* quads;  // o: a small opaque quad, t: a translucent one, O: of texture 1
        int drawCalls;
    };
    // Each quad covers 40 x 40 pixels: ten and more in a row cover the run's 128 x 128.
    const Case cases[] = {
        {"a few opaque ones among translucent ones", "tooot", 1},
        {"opaque and translucent in turn", "otototototototototot", 1},
        {"a long opaque run alone", "oooooooooooooooooooo", 1},
        {"a long run between translucent ones", "ttoooooooooooooooooooooott", 3},
        {"a long run, then a few opaque quads of another texture", "ooooooooooooooooOOOO", 1},
    };
    // A run leaves the blended batch once its quads add up to enough area. Three make 3 * 1600 =
    // 4800 pixels, below 128 * 128 = 16384, so they stay with their translucent neighbours. The
    // long run between translucent quads exceeds it and splits the drawing into before, run and
    // after.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().resetStats();
        float x = 0;
        for (const char* q = c.quads; *q; ++q, x += 10) {
            // The texture is the same for both kinds; the quad's alpha of 200 is what makes it
            // translucent and ends an opaque run.
            const unsigned char a = *q == 't' ? 200 : 255;
            screen().drawQuad(textures_[*q == 'O' ? 1 : 0], rectQuad(x, 0, x + 40, 40, a, a, a, a),
                              BlendFunc::premultiplied());
        }
        screen().flush();
        EXPECT_EQ(screen().getDrawCalls(), c.drawCalls);
    }
}

TEST_F(RenderCostTest, AnOpaqueRunDrawnUnblendedShowsWhatBlendingWouldHave) {
    const unsigned char green[] = {10, 200, 30, 255};
    engine::Texture2D* opaque = engine::Texture2D::createWithPixels(green, 1, 1);
    screen().clear(1, 0, 0, 1);
    // Twenty tinted opaque squares in a row, then a half-transparent one over the last.
    for (int i = 0; i < 20; ++i) {
        // Twenty squares of 30 x 40 make 24000 pixels, enough for the run to be drawn without
        // blending.
        const float x = static_cast<float>(i) * 30;
        screen().drawQuad(opaque, rectQuad(x, 100, x + 30, 140, 255, 128, 255, 255),
                          BlendFunc::premultiplied());
    }
    // Lies exactly over the last square, which starts at 19 * 30 = 570. It has to come after the
    // run, since it blends with what the run wrote.
    screen().drawQuad(textures_[0], rectQuad(570, 100, 600, 140, 128, 128, 128, 128),
                      BlendFunc::premultiplied());
    screen().flush();
    EXPECT_EQ(screen().getDrawCalls(), 2);
    // The tint still applies without blending: green is 200 * 128 / 255, about 100.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(15, 120), (Pixel{10, 100, 30, 255}));
    // Half-covering white adds 128 to about half of (10, 100, 30), which gives (133, 178, 143).
    EXPECT_PIXEL_NEAR(gltest::pixelAt(585, 120), (Pixel{133, 178, 143, 255}));
    // Beside the run the red clear is untouched.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(15, 200), (Pixel{255, 0, 0, 255}));
    engine::AutoreleasePool::drain();
}

TEST_F(RenderCostTest, BaselineDrawingLeavesNothingOut) {
    // Baseline drawing switches the omissions off: a quad left of the target and a transparent
    // one, both dropped in normal drawing, are counted here.
    screen().setBaselineDrawing(true);
    screen().drawQuad(textures_[0], rectQuad(-30, 10, -1, 20, 255, 255, 255, 255),
                      BlendFunc::premultiplied());
    screen().drawQuad(textures_[0], rectQuad(10, 10, 20, 20, 0, 0, 0, 0),
                      BlendFunc::premultiplied());
    screen().flush();
    EXPECT_EQ(screen().getQuadCount(), 2);
    // Switched back so that later drawing leaves quads out again.
    screen().setBaselineDrawing(false);
}

TEST_F(RenderCostTest, TexturesMixInOneCallOnlyOverSmallAreas) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Quad>> quads;  // texture index, quad
        int drawCalls;
    };
    // Translucent, so that no quad here is drawn as an opaque background.
    const Quad small = rectQuad(0, 0, 20, 20, 200, 200, 200, 200);
    const Quad screenFull = rectQuad(0, 0, 768, 1024, 200, 200, 200, 200);
    // A small quad covers 400 pixels and the full one 786432. A large quad keeps textures from
    // sharing a call whether it comes first or last, so both orders are listed. The area does not
    // matter while the texture stays the same.
    const Case cases[] = {
        {"small pictures in turn", {{0, small}, {1, small}, {0, small}, {1, small}}, 1},
        {"a background, then a small picture", {{0, screenFull}, {1, small}}, 2},
        {"small pictures, then a background of one of them",
         {{0, small}, {1, small}, {0, screenFull}},
         2},
        {"one texture over any area", {{0, screenFull}, {0, screenFull}, {0, small}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().resetStats();
        for (const auto& [texture, quad] : c.quads)
            screen().drawQuad(textures_[texture], quad, BlendFunc::premultiplied());
        screen().flush();
        EXPECT_EQ(screen().getDrawCalls(), c.drawCalls);
    }
}

TEST_F(RenderCostTest, WithScreenDrawingOffTheScreenKeepsItsPixelsButRenderTargetsDraw) {
    screen().clear(0, 0, 1, 1);
    // From here on, clears and quads aimed at the screen must leave its pixels alone. The red
    // clear and the green quad would each show at the probed pixel.
    screen().setScreenDrawing(false);
    screen().clear(1, 0, 0, 1);
    screen().drawQuad(nullptr, rectQuad(0, 0, 768, 1024, 0, 255, 0, 255),
                      BlendFunc::premultiplied());
    screen().flush();
    // Batched and counted as if drawn, yet the screen is as it was.
    EXPECT_EQ(screen().getDrawCalls(), 1);
    EXPECT_EQ(screen().getQuadCount(), 1);
    EXPECT_PIXEL_NEAR(gltest::pixelAt(300, 300), (Pixel{0, 0, 255, 255}));

    // An offscreen target draws for real.
    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer allocates the 16 x 16 storage without filling it, so the target is cleared
    // before anything is read from it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The raw bind calls above went past the renderer, so its record of the bound texture and
    // framebuffer has to be dropped before it draws.
    engine::forgetGLState();
    // The target has its own 16 x 16 coordinates, so the quad below fills it completely.
    screen().beginTarget(fbo, 16, 16, engine::Rect(0, 0, 16, 16), true);
    screen().clear(0, 0, 0, 0);
    screen().drawQuad(nullptr, rectQuad(0, 0, 16, 16, 255, 255, 0, 255),
                      BlendFunc::premultiplied());
    screen().flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(8, 8), (Pixel{255, 255, 0, 255}));
    screen().endTarget();
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    // GL may hand out deleted names again, and a remembered binding would then be taken for the
    // new object.
    engine::forgetGLState();

    screen().setScreenDrawing(true);
    // Red arriving this time shows that screen drawing is back on, and that the earlier blue was
    // not just a stale read.
    screen().clear(1, 0, 0, 1);
    EXPECT_PIXEL_NEAR(gltest::pixelAt(300, 300), (Pixel{255, 0, 0, 255}));
}

}  // namespace
