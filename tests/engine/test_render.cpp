// The renderer on a real GL ES 2.0 context: batching into draw calls, the projection of the
// design area over a target, colour masks, fans and the screen shot.
#include <gtest/gtest.h>

#include <vector>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "test_renderer_support.h"

namespace {

using engine::BlendFunc;
using engine::Quad;
using gltest::Pixel;

using testsupport::rectQuad;

// Twice as many textures as one draw call can hold at most.
class RendererTest : public testsupport::RendererFixture<16> {
protected:
    // The base set-up comes first, since the texture limit is then asked of the renderer. It
    // depends on the GL device, so the tests below compute with it instead of a fixed number.
    void SetUp() override {
        RendererFixture::SetUp();
        units_ = screen().getTexturesPerDrawCall();
    }
    // Tests index textures_ up to 2 * units_ - 1, so with 16 textures this may be 8 at most.
    int units_ = 1;
};

TEST_F(RendererTest, QuadsSharingBlendShaderAndMaskGoInOneDrawCall) {
    // With a single texture per call, two textures in turn could not share one, and the expected
    // counts would not hold.
    ASSERT_GE(units_, 2);
    constexpr int kNoTexture = -1;
    const BlendFunc normal = BlendFunc::premultiplied();
    const BlendFunc additive = {GL_ONE, GL_ONE};
    struct Step {
        int texture;  // index into textures_, or kNoTexture
        BlendFunc blend;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // drawn in turn
        int rounds;
        int drawCalls;
    };
    // The first units_ quads fill one call, and the next texture has no slot left, so a second
    // call begins.
    std::vector<Step> everyTexture;
    for (int t = 0; t < 2 * units_; ++t) everyTexture.push_back({t, normal});
    // A call ends when the blend function or the shader changes. Two blends in turn over 25 rounds
    // give 25 * 2 = 50 calls, and a fill alternating with a texture over 3 rounds gives 6. The
    // last row needs a buffer that holds at least 4500 quads but fewer than 9000.
    const std::vector<Case> cases = {
        {"one texture", {{0, normal}}, 50, 1},
        {"two textures in turn", {{0, normal}, {1, normal}}, 25, 1},
        {"twice the textures one call holds, once each", everyTexture, 1, 2},
        {"blend functions in turn", {{0, normal}, {0, additive}}, 25, 50},
        {"colour fill and texture in turn", {{kNoTexture, normal}, {0, normal}}, 3, 6},
        {"more quads than one buffer holds", {{0, normal}}, 9000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().resetStats();
        int quads = 0;
        for (int round = 0; round < c.rounds; ++round) {
            for (const Step& s : c.steps) {
                const engine::Texture2D* t =
                    s.texture == kNoTexture ? nullptr : textures_[s.texture];
                // The quads are small because textures share a call only over small areas; a large
                // quad here would change the counts.
                screen().drawQuad(t, rectQuad(0, 0, 10, 10, 255, 255, 255, 255), s.blend);
                ++quads;
            }
        }
        // The pending batch must be drawn before the counters are read, or the last call would be
        // missing from them.
        screen().flush();
        EXPECT_EQ(screen().getDrawCalls(), c.drawCalls);
        EXPECT_EQ(screen().getQuadCount(), quads);
    }
}

TEST_F(RendererTest, EachQuadOfAManyTextureCallShowsItsOwnTexture) {
    // A different colour on every texture of one call, each in its own column.
    std::vector<engine::Texture2D*> colours;
    // Red rises and blue falls by 30 per texture, so neighbours differ clearly: texture 2 is (60,
    // 255, 195). With 8 textures the highest step is 210, which still fits a byte.
    for (int t = 0; t < units_; ++t) {
        const unsigned char c[] = {static_cast<unsigned char>(t * 30), 255,
                                   static_cast<unsigned char>(255 - t * 30), 255};
        colours.push_back(engine::Texture2D::createWithPixels(c, 1, 1));
    }
    for (int t = 0; t < units_; ++t) {
        const float x = static_cast<float>(t * 20);
        screen().drawQuad(colours[static_cast<size_t>(t)],
                          rectQuad(x, 0, x + 20, 20, 255, 255, 255, 255),
                          BlendFunc::premultiplied());
    }
    screen().flush();
    // If this were more than one call, the pixels below could be right without showing that a quad
    // picks its own texture inside a shared call.
    EXPECT_EQ(screen().getDrawCalls(), 1);
    for (int t = 0; t < units_; ++t)
        EXPECT_PIXEL_NEAR(gltest::pixelAt(t * 20 + 10, 10),
                          (Pixel{t * 30, 255, 255 - t * 30, 255}));
    // Releases the textures made above, once the flush has drawn them.
    engine::AutoreleasePool::drain();
}

TEST_F(RendererTest, SpritesDrawInAsFewCallsAsTheirTexturesAllow) {
    struct Case {
        const char* name;
        int sprites;
        int textures;  // sprite i uses texture i % textures
        int drawCalls;
    };
    const Case cases[] = {
        {"one texture", 200, 1, 1},
        {"two textures in turn", 40, 2, 1},
        {"a texture per sprite, twice what a call holds", 2 * units_, 2 * units_, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        for (int i = 0; i < c.sprites; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(textures_[i % c.textures]);
            // Sprites outside the target would be left out of the quad count, so the positions are
            // kept within the 768 x 1024 design area.
            sprite->setPosition(static_cast<float>(i % 700), static_cast<float>(i % 1000));
            parent->addChild(sprite);
        }
        screen().resetStats();
        // The tree is visited by hand, without a running scene, and its sprites put their quads
        // into the same batches as drawQuad.
        parent->visit(screen(), engine::AffineTransform::identity(), true);
        screen().flush();
        EXPECT_EQ(screen().getQuadCount(), c.sprites);
        EXPECT_EQ(screen().getDrawCalls(), c.drawCalls);
        // The parent and its sprites are released per case, after the flush that drew them.
        engine::AutoreleasePool::drain();
    }
}

TEST_F(RendererTest, TheDesignAreaIsStretchedOverTheTargetPixels) {
    struct Case {
        const char* name;
        int pixelWidth, pixelHeight;  // the viewport of the target
        engine::Rect quad;            // design points
        int insideX, insideY;         // GL pixels, from the bottom left
        int outsideX, outsideY;
    };
    // The axes scale independently, with no bars at the sides. In the half-size frame the quad's
    // corner (384, 512) lands on pixel (192, 256), between the probes (190, 254) and (196, 260).
    // In the wide frame x stays as it is and y halves, so the quad starts at (384, 256).
    const Case cases[] = {
        {"design size", 768, 1024, {0, 0, 384, 512}, 380, 508, 390, 516},
        {"half-size frame", 384, 512, {0, 0, 384, 512}, 190, 254, 196, 260},
        {"wide frame", 768, 512, {384, 512, 384, 512}, 390, 260, 380, 250},
        {"top right corner", 768, 1024, {758, 1014, 10, 10}, 763, 1019, 750, 1019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().beginTarget(gltest::context()->screenFramebuffer(), c.pixelWidth, c.pixelHeight,
                             engine::Size(768, 1024));
        // Black everywhere gives the outside probe a known colour, whatever the previous case left
        // behind.
        screen().clear(0, 0, 0, 1);
        screen().drawQuad(nullptr,
                          rectQuad(c.quad.getMinX(), c.quad.getMinY(), c.quad.getMaxX(),
                                   c.quad.getMaxY(), 255, 0, 0, 255),
                          BlendFunc::premultiplied());
        screen().flush();
        EXPECT_PIXEL_NEAR(gltest::pixelAt(c.insideX, c.insideY), (Pixel{255, 0, 0, 255}));
        EXPECT_PIXEL_NEAR(gltest::pixelAt(c.outsideX, c.outsideY), (Pixel{0, 0, 0, 255}));
        // Closes the target opened for this case before the next one begins its own.
        screen().endTarget();
    }
}

TEST_F(RendererTest, AColourMaskAppliesOnlyToQuadsAfterIt) {
    const BlendFunc normal = BlendFunc::premultiplied();
    // Drawn before the mask changes: drawn with all channels.
    screen().drawQuad(nullptr, rectQuad(0, 0, 100, 100, 255, 0, 0, 255), normal);
    screen().setColorMask(false, false, false, true);
    // Both factors are zero, so this writes 0 to whatever the mask lets through. That is alpha
    // alone, which turns opaque red into (255, 0, 0, 0). There is no flush before the mask
    // changes, so the first quad must still be drawn with the mask it was given.
    screen().drawQuad(nullptr, rectQuad(0, 0, 100, 100, 0, 0, 0, 0), {GL_ZERO, GL_ZERO});
    screen().flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(50, 50), (Pixel{255, 0, 0, 0}));
    // A clear fills every channel whatever the mask, and leaves the mask as it was.
    screen().clear(0, 0, 1, 1);
    EXPECT_PIXEL_NEAR(gltest::pixelAt(50, 50), (Pixel{0, 0, 255, 255}));
    // Replacing with green would show if the clear had reset the mask. As alpha alone is writable,
    // the blue stays.
    screen().drawQuad(nullptr, rectQuad(0, 0, 100, 100, 0, 255, 0, 255), {GL_ONE, GL_ZERO});
    screen().flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(50, 50), (Pixel{0, 0, 255, 255}));
    // Opens the channels again, so that later drawing is not limited to alpha.
    screen().setColorMask(true, true, true, true);
}

TEST_F(RendererTest, StampsMaskedOneByOneStillShareADrawCall) {
    screen().drawQuad(nullptr, rectQuad(0, 0, 768, 1024, 255, 0, 0, 255),
                      BlendFunc{GL_ONE, GL_ZERO});
    // Multiplies what is there by one minus the source alpha, so an opaque stamp brings the stored
    // alpha to 0. The mask keeps the colour channels out of it.
    const BlendFunc erase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    for (int i = 0; i < 100; ++i) {
        screen().setColorMask(false, false, false, true);
        const float x = static_cast<float>(i * 5);
        screen().drawQuad(textures_[0], rectQuad(x, 0, x + 5, 5, 255, 255, 255, 255), erase);
        // The mask changes twice per stamp, but nothing is drawn while it is fully open. A batch
        // must therefore be split by the mask a quad is drawn with, not by the setter being
        // called.
        screen().setColorMask(true, true, true, true);
    }
    screen().flush();
    // One call for the red background and one for the hundred stamps.
    EXPECT_EQ(screen().getDrawCalls(), 2);
    // Stamp 50 covers x from 250 to 255 and y from 0 to 5, so (252, 2) is erased and (252, 7) lies
    // above it.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(252, 2), (Pixel{255, 0, 0, 0}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(252, 7), (Pixel{255, 0, 0, 255}));
}

TEST_F(RendererTest, AFanFillsItsPolygonInOneColour) {
    const engine::Vec2 square[] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    // The colour is already multiplied by its alpha. Green 0.5 over black gives 128, and alpha
    // becomes 0.5 + 0.5 * 1, which is opaque again.
    screen().drawColoredFan(square, 4, engine::Color4F{0, 0.5f, 0, 0.5f},
                            BlendFunc::premultiplied());
    screen().flush();
    EXPECT_EQ(screen().getDrawCalls(), 1);
    // Half-covering green over black.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 200), (Pixel{0, 128, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(350, 200), (Pixel{0, 0, 0, 255}));
    // Two points enclose no area, so this fan is dropped and the call count stays at 1.
    screen().drawColoredFan(square, 2, engine::Color4F{1, 1, 1, 1}, BlendFunc::premultiplied());
    screen().flush();
    EXPECT_EQ(screen().getDrawCalls(), 1);
}

TEST_F(RendererTest, AScreenShotIsSavedTopRowFirstAndOpaque) {
    testsupport::ScratchFolder folder;
    // A red band along the top of the screen, half transparent.
    screen().drawQuad(nullptr, rectQuad(0, 1004, 768, 1024, 128, 0, 0, 128),
                      BlendFunc{GL_ONE, GL_ZERO});
    // The screen shot reads the framebuffer, so quads still waiting in the batch would be missing
    // from it.
    screen().flush();
    ASSERT_TRUE(engine::saveFramebufferPng(folder.file("shot.png"), 768, 1024));
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::loadImageFile(folder.file("shot.png"), rgba, w, h));
    ASSERT_EQ(w, 768);
    ASSERT_EQ(h, 1024);
    // GL rows run from the bottom up, so finding the red band at index 0 shows that the rows were
    // turned over. The colour stays at 128, while the stored alpha of 128 is saved as 255.
    EXPECT_EQ(rgba[0], 128);
    EXPECT_EQ(rgba[3], 255);
    // Index of the first byte of the last row: 1023 rows of 768 pixels with 4 bytes each, which is
    // 3142656.
    const size_t bottom = static_cast<size_t>(1023) * 768 * 4;
    EXPECT_EQ(rgba[bottom], 0);
    EXPECT_EQ(rgba[bottom + 3], 255);
}

// GL's error flags outlive the call that raised them: a texture GL refuses, or any earlier
// error, must not make the next screen shot report a failure of its own.
TEST_F(RendererTest, AnEarlierGLErrorDoesNotFailTheScreenShot) {
    testsupport::ScratchFolder folder;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    // One row wider than GL takes: refused, and nothing of the refusal is left behind.
    const std::vector<unsigned char> row(static_cast<size_t>(limit + 1) * 4, 255);
    engine::Texture2D* wide = engine::Texture2D::createWithPixels(row.data(), limit + 1, 1);
    ASSERT_NE(wide, nullptr);
    // Creating the object gave no sign of the refusal, as the pointer is not null. Asking for the
    // GL name is what must leave no error flag behind.
    wide->nameForDrawing();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    engine::AutoreleasePool::drain();

    // GL answers an unknown capability with an error flag that stays set until glGetError reads
    // it, so the save starts with it pending.
    glEnable(0xFFFF);  // an error raised elsewhere and never read
    ASSERT_TRUE(engine::saveFramebufferPng(folder.file("shot.png"), 768, 1024));
}

}  // namespace
