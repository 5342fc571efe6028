// Textures and the texture cache: premultiplied upload, one read per picture, a missing picture
// logged once, cache emptying that spares textures in use, and reload after a lost context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

class TextureTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::FileUtils::getInstance().setAssetsRoot(assets_.path());
    }
    void writePicture(const std::string& name, int w, int h, unsigned char r, unsigned char g,
                      unsigned char b, unsigned char a) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
        ASSERT_TRUE(engine::savePng(assets_.file(name), rgba.data(), w, h));
    }
    ScratchFolder assets_;
};

TEST_F(TextureTest, PixelsArePremultipliedOnUploadAndKeptForReload) {
    const unsigned char pixel[] = {255, 100, 0, 128, 10, 20, 30, 0};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(pixel, 2, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getKeptPixels(), (std::vector<unsigned char>{128, 50, 0, 128, 0, 0, 0, 0}));
    EXPECT_EQ(engine::Texture2D::createWithPixels(pixel, 0, 1), nullptr);
    EXPECT_EQ(engine::Texture2D::createWithPixels(nullptr, 1, 1), nullptr);
}

TEST_F(TextureTest, EachPictureIsReadOnceAndSharedByNameAndPath) {
    writePicture("dot.png", 3, 5, 255, 255, 255, 255);
    engine::TextureCache cache;
    engine::Texture2D* first = cache.addImage("dot.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 3);
    EXPECT_EQ(first->getHeight(), 5);
    EXPECT_EQ(first->getSourcePath(), assets_.file("dot.png"));
    // Deleting the file proves the second request does not go back to the disk.
    std::remove(assets_.file("dot.png").c_str());
    EXPECT_EQ(cache.addImage("dot.png"), first);
    EXPECT_EQ(cache.getTextureForKey("dot.png"), first);
    EXPECT_EQ(cache.count(), 1u);
}

TEST_F(TextureTest, AMissingPictureGivesNullAndIsLoggedOnceByName) {
    TraceRecorder trace;
    engine::TextureCache cache;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    assets_.write("garbage.png", "not a picture");
    EXPECT_EQ(cache.addImage("garbage.png"), nullptr);
    EXPECT_EQ(cache.addImage("garbage.png"), nullptr);
    EXPECT_EQ(trace.logs(), (std::vector<std::string>{
                                "Cannot read picture \"nowhere.png\": file not found",
                                "Cannot read picture \"garbage.png\": not a PNG or JPEG picture"}));
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureTest, SpritesOfAMissingPictureAreEmptyAndTheNameIsLoggedOnce) {
    TraceRecorder trace;
    engine::Sprite* first = engine::Sprite::create("lost-picture.png");
    engine::Sprite* second = engine::Sprite::create("lost-picture.png");
    for (engine::Sprite* sprite : {first, second}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
        EXPECT_EQ(sprite->getTexture(), nullptr);
    }
    EXPECT_EQ(trace.logs(),
              std::vector<std::string>{"Cannot read picture \"lost-picture.png\": file not found"});
    engine::Renderer& r = gltest::renderer();
    r.resetStats();
    first->visit(r, engine::AffineTransform::identity(), true);
    r.flush();
    EXPECT_EQ(r.getQuadCount(), 0);
}

TEST_F(TextureTest, EmptyingTheCacheForgetsOnlyTexturesNothingUses) {
    writePicture("a.png", 2, 2, 255, 0, 0, 255);
    writePicture("b.png", 3, 3, 0, 255, 0, 255);
    engine::TextureCache cache;
    engine::Texture2D* kept = cache.addImage("a.png");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(cache.addImage("b.png"), nullptr);
    // The same file under a second name is one texture with two names.
    ASSERT_EQ(cache.addImage(assets_.file("a.png")), kept);
    kept->retain();  // a sprite's reference
    engine::AutoreleasePool::drain();
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    // The one in use is still the cache's answer: no second copy of its file.
    EXPECT_EQ(cache.getTextureForKey("a.png"), kept);
    EXPECT_EQ(cache.addImage(assets_.file("a.png")), kept);
    EXPECT_EQ(kept->getReferenceCount(), 4u);

    // Once nothing else holds it, the next purge lets it go; a later request reads it again.
    kept->release();
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    engine::Texture2D* again = cache.addImage("a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getWidth(), 2);
}

TEST_F(TextureTest, LiveTexturesComeBackAfterALostContext) {
    const unsigned char green[] = {0, 255, 0, 255};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(green, 1, 1);
    texture->retain();
    engine::AutoreleasePool::drain();
    const auto live = engine::Texture2D::liveTextures();
    EXPECT_NE(std::find(live.begin(), live.end(), texture), live.end());

    engine::Renderer& renderer = gltest::renderer();
    renderer.invalidateGL();
    EXPECT_FALSE(renderer.isInitialized());
    renderer.initGL();
    engine::TextureCache().reloadAllTextures();
    EXPECT_NE(texture->getName(), 0u);

    // Drawn after the reload, it shows its own pixels.
    renderer.beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                         gltest::kFrameHeight, engine::Size(768, 1024));
    renderer.clear(0, 0, 0, 1);
    engine::Quad quad;
    quad.bl = {0, 0, 0, 1, 255, 255, 255, 255};
    quad.br = {768, 0, 1, 1, 255, 255, 255, 255};
    quad.tl = {0, 1024, 0, 0, 255, 255, 255, 255};
    quad.tr = {768, 1024, 1, 0, 255, 255, 255, 255};
    renderer.drawQuad(texture, quad, engine::BlendFunc::premultiplied());
    renderer.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(400, 500), (gltest::Pixel{0, 255, 0, 255}));
    renderer.endTarget();
    texture->release();
    const auto after = engine::Texture2D::liveTextures();
    EXPECT_EQ(std::find(after.begin(), after.end(), texture), after.end());
}

}  // namespace
