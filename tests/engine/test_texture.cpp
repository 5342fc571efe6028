// Textures and the texture cache: premultiplied upload, one read per picture, a missing picture
// logged once, cache emptying that spares textures in use, and reload after a lost context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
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
    // Two RGBA pixels. The first has alpha 128, so 255 becomes 255 * 128 / 255 = 128 and 100
    // becomes 50.2, kept as 50. The second has alpha 0, which turns its colours 10, 20, 30 into 0.
    const unsigned char pixel[] = {255, 100, 0, 128, 10, 20, 30, 0};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(pixel, 2, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getKeptPixels(), (std::vector<unsigned char>{128, 50, 0, 128, 0, 0, 0, 0}));
    // A zero width or missing pixels give null instead of an empty texture, so callers have to
    // check the result.
    EXPECT_EQ(engine::Texture2D::createWithPixels(pixel, 0, 1), nullptr);
    EXPECT_EQ(engine::Texture2D::createWithPixels(nullptr, 1, 1), nullptr);
}

TEST_F(TextureTest, EachPictureIsReadOnceAndSharedByNameAndPath) {
    // The sides differ so that a swapped width and height would show.
    writePicture("dot.png", 3, 5, 255, 255, 255, 255);
    engine::TextureCache cache;
    engine::Texture2D* first = cache.addImage("dot.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 3);
    EXPECT_EQ(first->getHeight(), 5);
    // The texture remembers the full path of its file, not the short name it was asked for.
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
    // This reference stands for a user outside the cache; it is what makes the purge spare the
    // texture, and the release() further down must match it.
    kept->retain();  // a sprite's reference
    // Draining comes before the purge so that no reference still waiting in the pool can pass for
    // a use of "b.png".
    engine::AutoreleasePool::drain();
    cache.removeAllTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    // The one in use is still the cache's answer: no second copy of its file.
    EXPECT_EQ(cache.getTextureForKey("a.png"), kept);
    EXPECT_EQ(cache.addImage(assets_.file("a.png")), kept);
    // One of the four is the test's own retain(). The exact count is pinned so that a purge or a
    // repeated request that gains or loses a reference is noticed.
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

// What GL holds of a texture, top row first, read through a framebuffer of its own.
std::vector<unsigned char> readBack(const engine::Texture2D* texture) {
    const int w = texture->getWidth(), h = texture->getHeight();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &reader);
    engine::forgetGLState();
    return rgba;
}

// A picture far taller than one band of the reader: every band reaches GL in its place,
// premultiplied, and a pixel short of opaque in the last band makes the picture not opaque.
TEST_F(TextureTest, APictureReadInBandsReachesGLWholePremultipliedWithItsOpacityKnown) {
    const int w = 1024, h = 100;  // 4 KB rows: four bands
    struct Case {
        const char* name;
        int clearX, clearY;  // one pixel at half alpha, or none (-1)
        bool opaque;
    };
    for (const Case& c : {Case{"solid.png", -1, -1, true}, Case{"late-clear.png", 700, 97, false},
                          Case{"early-clear.png", 3, 0, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> straight, premultiplied;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char a = (x == c.clearX && y == c.clearY) ? 128 : 255;
                const unsigned char px[4] = {static_cast<unsigned char>(y * 2),
                                             static_cast<unsigned char>(x & 255), 200, a};
                straight.insert(straight.end(), px, px + 4);
                for (int k = 0; k < 3; ++k)
                    premultiplied.push_back(static_cast<unsigned char>((px[k] * a + 127) / 255));
                premultiplied.push_back(a);
            }
        }
        ASSERT_TRUE(engine::savePng(assets_.file(c.name), straight.data(), w, h));
        engine::TextureCache cache;
        engine::Texture2D* texture = cache.addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getWidth(), w);
        EXPECT_EQ(texture->getHeight(), h);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        EXPECT_TRUE(texture->getKeptPixels().empty());
        EXPECT_TRUE(readBack(texture) == premultiplied);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A file cut short is refused whole, as a damaged one always was: no texture, one line, and no
// GL error or half-made texture left behind. A file that changed its size by the time it is read
// again after a lost context is named, and its texture comes back blank at its old size.
TEST_F(TextureTest, ACutPictureIsRefusedWholeAndOneThatChangedSizeComesBackBlank) {
    const int w = 512, h = 200;
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(i * 13), static_cast<unsigned char>(i),
                                 static_cast<unsigned char>(i >> 3), 255});
    ASSERT_TRUE(engine::savePng(assets_.file("whole.png"), rgba.data(), w, h));
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::getInstance().readText(assets_.file("whole.png"), bytes));
    assets_.write("cut.png", bytes.substr(0, bytes.size() / 2));

    const size_t liveBefore = engine::Texture2D::liveTextures().size();
    TraceRecorder trace;
    engine::TextureCache cache;
    EXPECT_EQ(cache.addImage("cut.png"), nullptr);
    engine::AutoreleasePool::drain();
    EXPECT_EQ(engine::Texture2D::liveTextures().size(), liveBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(trace.logs().size(), 1u);
    EXPECT_EQ(trace.logs()[0].rfind("Cannot read picture \"cut.png\": damaged PNG data", 0), 0u)
        << trace.logs()[0];

    engine::Texture2D* texture = cache.addImage("whole.png");
    ASSERT_NE(texture, nullptr);
    writePicture("whole.png", 2, 2, 9, 9, 9, 255);
    engine::notifyGLContextLost();
    gltest::renderer().initGL();
    cache.reloadAllTextures();
    const std::string said =
        "Cannot read picture \"" + assets_.file("whole.png") + "\" again: its size changed";
    const std::vector<std::string> logs = trace.logs();
    EXPECT_NE(std::find(logs.begin(), logs.end(), said), logs.end());
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getWidth(), w);
    const std::vector<unsigned char> blank(static_cast<size_t>(w) * h * 4, 0);
    EXPECT_TRUE(readBack(texture) == blank);
}

TEST_F(TextureTest, LiveTexturesComeBackAfterALostContext) {
    const unsigned char green[] = {0, 255, 0, 255};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels(green, 1, 1);
    // The texture would go with the pool otherwise. From here on the test owns this reference and
    // gives it back at the end.
    texture->retain();
    engine::AutoreleasePool::drain();
    const auto live = engine::Texture2D::liveTextures();
    EXPECT_NE(std::find(live.begin(), live.end(), texture), live.end());

    engine::Renderer& renderer = gltest::renderer();
    // The order matters: the old GL state is dropped, the renderer is set up again, and only then
    // can textures be uploaded anew.
    renderer.invalidateGL();
    EXPECT_FALSE(renderer.isInitialized());
    renderer.initGL();
    // This cache is new and empty, so the reload has to find the texture among the live ones, not
    // among cache entries. It was made from memory and has no file, so its kept pixels are the
    // source.
    engine::TextureCache().reloadAllTextures();
    EXPECT_NE(texture->getName(), 0u);

    // Drawn after the reload, it shows its own pixels.
    renderer.beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                         gltest::kFrameHeight, engine::Size(768, 1024));
    renderer.clear(0, 0, 0, 1);
    engine::Quad quad;
    // Each corner holds x, y, then u, v, then a colour. v is 1 at the bottom and 0 at the top, and
    // white corners leave the texture's colour as it is. The quad fills the whole 768 x 1024 area,
    // which was cleared to black, so green can only come from the texture.
    quad.bl = {0, 0, 0, 1, 255, 255, 255, 255};
    quad.br = {768, 0, 1, 1, 255, 255, 255, 255};
    quad.tl = {0, 1024, 0, 0, 255, 255, 255, 255};
    quad.tr = {768, 1024, 1, 0, 255, 255, 255, 255};
    renderer.drawQuad(texture, quad, engine::BlendFunc::premultiplied());
    renderer.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(400, 500), (gltest::Pixel{0, 255, 0, 255}));
    renderer.endTarget();
    // This was the last reference, so the texture is destroyed and leaves the live list. Below,
    // the pointer is only compared, not followed.
    texture->release();
    const auto after = engine::Texture2D::liveTextures();
    EXPECT_EQ(std::find(after.begin(), after.end(), texture), after.end());
}

}  // namespace
