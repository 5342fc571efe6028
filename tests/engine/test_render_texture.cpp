// Render textures: what part of their parent's space they capture and with which transform,
// painting alpha through a colour mask with the spa's blend factors, showing the picture
// through their sprite, saving it, and coming back after a lost context.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using engine::BlendFunc;
using engine::RenderTexture;
using engine::Sprite;
using gltest::Pixel;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

// A sprite of one solid colour, w x h points, centred at p.
Sprite* solid(int w, int h, engine::Vec2 p, unsigned char r, unsigned char g, unsigned char b,
              unsigned char a = 255) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    Sprite* sprite =
        Sprite::createWithTexture(engine::Texture2D::createWithPixels(rgba.data(), w, h));
    sprite->setPosition(p);
    return sprite;
}

// One texel of a read-back picture (top row first); x from the left, y from the bottom.
Pixel texel(const std::vector<unsigned char>& rgba, int width, int height, int x, int y) {
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

class RenderTextureTest : public gltest::GLTest {
protected:
    void TearDown() override {
        while (gltest::renderer().getTargetDepth() > 0) gltest::renderer().endTarget();
        GLTest::TearDown();
    }
    Pixel rawAt(RenderTexture* rt, int w, int h, int x, int y) {
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(rt->readRawPixels(rgba));
        return rgba.empty() ? Pixel{-1, -1, -1, -1} : texel(rgba, w, h, x, y);
    }
};

TEST_F(RenderTextureTest, CapturesTheRectangleAroundItsSpriteOnePointAPixel) {
    struct Case {
        int w, h;
        engine::Vec2 at;     // where the render texture stands
        engine::Vec2 point;  // a small red square
    };
    const Case cases[] = {
        {768, 1024, {384, 512}, {384, 512}},      {768, 1024, {384, 512}, {20.5f, 1000.5f}},
        {100, 100, {384, 512}, {384, 512}},       {100, 100, {384, 512}, {344.5f, 470.5f}},
        {768, 1112, {384, 512}, {100.5f, 10.5f}}, {200, 50, {400, 530}, {400.5f, 530.5f}},
        {100, 100, {60, 70}, {20.5f, 30.5f}},     {300, 200, {1234, -56}, {1100.5f, -140.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.at.x) + "," + std::to_string(c.at.y) + ", square at " +
                     std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        RenderTexture* rt = RenderTexture::create(c.w, c.h);
        ASSERT_NE(rt, nullptr);
        rt->setPosition(c.at);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visit(solid(3, 3, c.point, 255, 0, 0));
        rt->end();
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(rt->readPixels(rgba));
        ASSERT_EQ(rgba.size(), static_cast<size_t>(c.w) * c.h * 4);
        const float originX = c.at.x - c.w / 2.0f, originY = c.at.y - c.h / 2.0f;
        const int x = static_cast<int>(c.point.x - originX),
                  y = static_cast<int>(c.point.y - originY);
        EXPECT_PIXEL_NEAR(texel(rgba, c.w, c.h, x, y), (Pixel{255, 0, 0, 255}));
        EXPECT_PIXEL_NEAR(texel(rgba, c.w, c.h, x + 4 < c.w ? x + 4 : x - 4, y),
                          (Pixel{0, 0, 0, 0}));
        EXPECT_PIXEL_NEAR(texel(rgba, c.w, c.h, x, y + 4 < c.h ? y + 4 : y - 4),
                          (Pixel{0, 0, 0, 0}));
    }
}

// The spa's set-up: a layer squeezed on a tall screen holds both the texture and the brush
// stamped into it. The brush takes the layer's squeeze once, when the texture is shown, so the
// stroke shows where the brush itself would show.
TEST_F(RenderTextureTest, ANodeIsDrawnWithItsOwnTransformOnlyAndShowsWhereItStands) {
    engine::Node* scene = engine::Node::create();
    scene->retain();
    engine::Node* layer = engine::Node::create();
    layer->setScale(1.0f, 0.8f);
    scene->addChild(layer);
    RenderTexture* rt = RenderTexture::create(768, 1024);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(384, 512);
    layer->addChild(rt);
    Sprite* brush = solid(20, 20, {200, 700}, 255, 255, 255);
    layer->addChild(brush, -1);

    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(brush);
    rt->end();
    // In the texture: at the brush's own position, unsqueezed.
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 200, 700), (Pixel{255, 255, 255, 255}));
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 200, 560), (Pixel{0, 0, 0, 0}));

    // On screen the texture alone (the brush hidden) shows the stroke at 0.8 * 700 = 560.
    brush->setVisible(false);
    engine::Renderer& r = gltest::renderer();
    r.beginTarget(gltest::context()->screenFramebuffer(), 768, 1024, engine::Size(768, 1024));
    r.clear(0, 0, 0, 1);
    scene->visit(r, engine::AffineTransform::identity(), true);
    r.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 560), (Pixel{255, 255, 255, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 700), (Pixel{0, 0, 0, 255}));
    // The brush, shown again, stands on its stroke: its place on screen was not spoilt by
    // being drawn into the texture.
    rt->setVisible(false);
    brush->setVisible(true);
    r.clear(0, 0, 0, 1);
    scene->visit(r, engine::AffineTransform::identity(), false);
    r.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 560), (Pixel{255, 255, 255, 255}));
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(brush);
    rt->end();
    r.clear(0, 0, 0, 1);
    scene->visit(r, engine::AffineTransform::identity(), false);
    r.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 560), (Pixel{255, 255, 255, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 700), (Pixel{0, 0, 0, 255}));
    r.endTarget();

    // The sprite that shows the texture takes the blend it is given.
    const BlendFunc additive = {GL_ONE, GL_ONE};
    rt->setBlendFunc(additive);
    EXPECT_EQ(rt->getBlendFunc(), additive);
    EXPECT_EQ(rt->getSprite()->getBlendFunc(), additive);
    EXPECT_NE(rt->dumpJson().find("\"blend\":[1,1]"), std::string::npos) << rt->dumpJson();
    scene->release();
}

TEST_F(RenderTextureTest, AlphaPaintedThroughTheMaskRevealsAndHidesTheSnapshot) {
    const engine::Vec2 centre(384, 512);
    RenderTexture* rt = RenderTexture::create(768, 1024);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(centre);
    rt->retain();
    Sprite* display = rt->getSprite();

    // The snapshot: the face in red.
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(solid(768, 1024, centre, 255, 0, 0));
    rt->end();

    Sprite* brush = solid(40, 40, {200, 300}, 255, 255, 255);
    auto stamp = [&](BlendFunc blend) {
        brush->setBlendFunc(blend);
        rt->begin();
        rt->setColorMask(false, false, false, true);
        rt->visit(brush);
        rt->setColorMask(true, true, true, true);
        rt->end();
    };
    // What the player sees: the live scene (blue) with the texture's sprite over it.
    auto screenAt = [&](int x, int y, BlendFunc displayBlend) {
        engine::Renderer& r = gltest::renderer();
        r.beginTarget(gltest::context()->screenFramebuffer(), 768, 1024, engine::Size(768, 1024));
        r.clear(0, 0, 1, 1);
        display->setBlendFunc(displayBlend);
        rt->visit(r, engine::AffineTransform::identity(), true);
        r.flush();
        const Pixel p = gltest::pixelAt(x, y);
        r.endTarget();
        return p;
    };
    const BlendFunc hidden = {GL_ONE_MINUS_SRC_ALPHA, GL_ONE};
    const BlendFunc revealing = {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
    const BlendFunc erase = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
    const BlendFunc restore = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    // After the snapshot nothing of it shows, whichever display blend.
    EXPECT_RGB_NEAR(screenAt(200, 300, hidden), (Pixel{0, 0, 255, 255}));
    EXPECT_RGB_NEAR(screenAt(200, 300, revealing), (Pixel{0, 0, 255, 255}));

    stamp(erase);
    // Erasing takes the alpha and leaves the snapshot's colours under it.
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 200, 300), (Pixel{255, 0, 0, 0}));
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 250, 300), (Pixel{255, 0, 0, 255}));
    // Where the alpha is gone the snapshot shows; elsewhere the live scene.
    EXPECT_RGB_NEAR(screenAt(200, 300, revealing), (Pixel{255, 0, 0, 255}));
    EXPECT_RGB_NEAR(screenAt(250, 300, revealing), (Pixel{0, 0, 255, 255}));

    stamp(restore);
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 200, 300), (Pixel{255, 0, 0, 255}));
    EXPECT_RGB_NEAR(screenAt(200, 300, revealing), (Pixel{0, 0, 255, 255}));
    // The end re-enabled every channel: a later clear colours the texture again.
    rt->clear(0, 1, 0, 1);
    EXPECT_PIXEL_NEAR(rawAt(rt, 768, 1024, 10, 10), (Pixel{0, 255, 0, 255}));
    rt->release();
}

TEST_F(RenderTextureTest, DrawingIntoItInsideAFrameRestoresTheScreenAfter) {
    engine::Renderer& r = gltest::renderer();
    r.beginTarget(gltest::context()->screenFramebuffer(), 768, 1024, engine::Size(768, 1024));
    r.clear(0, 0, 0, 1);
    RenderTexture* rt = RenderTexture::create(100, 100);
    rt->setPosition(384, 512);
    // A render texture made of the parent of what it draws: it leaves itself out.
    engine::Node* parent = engine::Node::create();
    parent->addChild(rt);
    parent->addChild(solid(10, 10, {384, 512}, 0, 255, 0));
    r.resetStats();
    rt->beginWithClear(0, 0, 0, 0);
    rt->visit(parent);
    rt->end();
    EXPECT_EQ(r.getQuadCount(), 1);
    EXPECT_EQ(r.getTargetDepth(), 1);
    solid(10, 10, {700.5f, 100.5f}, 255, 0, 0)->visit(r, engine::AffineTransform::identity(), true);
    r.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(700, 100), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(384, 512), (Pixel{0, 0, 0, 255}));
    r.endTarget();
    EXPECT_PIXEL_NEAR(rawAt(rt, 100, 100, 50, 50), (Pixel{0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, SavedPicturesHaveTheTexturesSizeAndAreTraced) {
    ScratchFolder writable;
    engine::FileUtils::getInstance().setWritablePath(writable.path());
    struct Case {
        int w, h;
        RenderTexture::Format format;
        const char* name;
        const char* trace;
    };
    const Case cases[] = {
        {768, 1024, RenderTexture::Format::PNG, "Image_Save.png", "Image_Save.png PNG 768x1024"},
        {768, 1112, RenderTexture::Format::JPEG, "Image_Save.png", "Image_Save.png JPEG 768x1112"},
        {30, 20, RenderTexture::Format::PNG, "small.png", "small.png PNG 30x20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        TraceRecorder trace;
        RenderTexture* rt = RenderTexture::create(c.w, c.h);
        rt->setPosition(384, 512);
        // Half of it covered, half transparent.
        rt->beginWithClear(0, 0, 0, 0);
        rt->visit(solid(384, 2000, {192, 512}, 0, 0, 255));
        rt->end();
        ASSERT_TRUE(rt->saveToFile(c.name, c.format));
        EXPECT_EQ(trace.on("file"), std::vector<std::string>{c.trace});
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(engine::loadImageFile(writable.file(c.name), rgba, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        const Pixel left = texel(rgba, w, h, 1, h / 2), right = texel(rgba, w, h, w - 2, h / 2);
        EXPECT_NEAR(left[2], 255, 8);
        if (c.format == RenderTexture::Format::PNG) {
            EXPECT_PIXEL_NEAR(left, (Pixel{0, 0, 255, 255}));
            EXPECT_EQ(right[3], 0);
        } else {
            EXPECT_LE(right[2], 8);  // no alpha in a JPEG: transparent is black
        }
    }

    TraceRecorder trace;
    RenderTexture* rt = RenderTexture::create(8, 8);
    EXPECT_FALSE(rt->saveToFile("../outside.png", RenderTexture::Format::PNG));
    EXPECT_FALSE(rt->saveToFile("/tmp/absolute.png", RenderTexture::Format::PNG));
    EXPECT_FALSE(rt->saveToFile("no-such-folder/x.png", RenderTexture::Format::PNG));
    EXPECT_TRUE(trace.on("file").empty());
    EXPECT_EQ(trace.logs().size(), 3u);
}

TEST_F(RenderTextureTest, AfterALostContextItHoldsWhatWasKeptOrNothing) {
    RenderTexture* kept = RenderTexture::create(16, 16);
    RenderTexture* dropped = RenderTexture::create(16, 16);
    for (RenderTexture* rt : {kept, dropped}) rt->clear(1, 0, 1, 1);
    kept->keepContents();

    engine::Renderer& r = gltest::renderer();
    r.invalidateGL();
    r.initGL();
    RenderTexture::recreateAllGL();
    EXPECT_PIXEL_NEAR(rawAt(kept, 16, 16, 8, 8), (Pixel{255, 0, 255, 255}));
    EXPECT_PIXEL_NEAR(rawAt(dropped, 16, 16, 8, 8), (Pixel{0, 0, 0, 0}));
    // And it is drawn into as before.
    dropped->clear(0, 1, 0, 1);
    EXPECT_PIXEL_NEAR(rawAt(dropped, 16, 16, 8, 8), (Pixel{0, 255, 0, 255}));
}

// Only the surface was re-created and the context lived on: every texture and render texture
// is made again, the old GL objects are deleted (their names free or taken by the new ones),
// and a render texture carries its picture across without a copy kept beforehand.
TEST_F(RenderTextureTest, ASurfaceRecreatedOnALivingContextReplacesEachObjectAndKeepsPictures) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->clear(1, 0, 1, 1);
    const unsigned char green[] = {0, 255, 0, 255};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(green, 1, 1);
    texture->retain();
    const GLuint oldTarget = rt->getTexture()->getName();
    const GLuint oldTexture = texture->getName();
    ASSERT_TRUE(gltest::renderer().ownsCurrentContext());

    engine::Director::getInstance().reinitGL();
    EXPECT_TRUE(gltest::renderer().isInitialized());
    EXPECT_PIXEL_NEAR(rawAt(rt, 16, 16, 8, 8), (Pixel{255, 0, 255, 255}));
    EXPECT_TRUE(rt->getTexture()->getKeptPixels().empty());
    for (const auto& [before, now] : {std::pair{oldTarget, rt->getTexture()->getName()},
                                      std::pair{oldTexture, texture->getName()}}) {
        EXPECT_NE(now, 0u);
        if (now != before) {
            EXPECT_EQ(glIsTexture(before), GL_FALSE) << "texture " << before << " was left behind";
        }
    }
    texture->release();
}

TEST_F(RenderTextureTest, AnEmptySizeGivesNullAndALogLine) {
    TraceRecorder trace;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(trace.logs().size(), 2u);
}

}  // namespace
