// Small pictures read from files of their own are packed into pages as they are read: each
// shows its own pixels (its edge never bleeds into a neighbour's), sprites of several share one
// draw call, each group has pages of its own that go with its last picture, a page comes back
// after a lost context from its pictures' files, and a place let go is taken again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using gltest::Pixel;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

class PackedPageTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::FileUtils::getInstance().setAssetsRoot(assets_.path());
    }
    void writePicture(const std::string& name, int w, int h, Pixel colour) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i)
            for (int c : colour) rgba.push_back(static_cast<unsigned char>(c));
        ASSERT_TRUE(engine::savePng(assets_.file(name), rgba.data(), w, h));
    }
    // Draws each texture as a sprite scaled 40 times at the given centres over black, flushed.
    void drawSprites(const std::vector<std::pair<engine::Texture2D*, engine::Vec2>>& sprites) {
        engine::Renderer& renderer = gltest::renderer();
        renderer.beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                             gltest::kFrameHeight, engine::Size(768, 1024));
        renderer.clear(0, 0, 0, 1);
        renderer.resetStats();
        for (const auto& [texture, at] : sprites) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setPosition(at.x, at.y);
            sprite->setScale(40);
            sprite->visit(renderer, engine::AffineTransform::identity(), true);
        }
        renderer.flush();
    }
    void endDrawing() { gltest::renderer().endTarget(); }
    ScratchFolder assets_;
};

TEST_F(PackedPageTest, SmallPicturesShareAPageEachShowingItsOwnPixelsInOneDrawCall) {
    writePicture("red.png", 2, 2, {255, 0, 0, 255});
    writePicture("green.png", 3, 2, {0, 255, 0, 255});
    writePicture("glass.png", 2, 2, {0, 0, 255, 128});
    engine::TextureCache cache;
    engine::Texture2D* red = cache.addImage("red.png");
    engine::Texture2D* green = cache.addImage("green.png");
    engine::Texture2D* glass = cache.addImage("glass.png");
    ASSERT_TRUE(red && green && glass);
    ASSERT_NE(red->getPage(), nullptr);
    EXPECT_EQ(green->getPage(), red->getPage());
    EXPECT_EQ(glass->getPage(), red->getPage());
    EXPECT_EQ(green->getWidth(), 3);
    EXPECT_EQ(green->getSourcePath(), assets_.file("green.png"));
    EXPECT_TRUE(red->isOpaque());
    EXPECT_FALSE(glass->isOpaque());
    EXPECT_TRUE(red->getPage()->getKeptPixels().empty());

    drawSprites({{red, {150, 500}}, {green, {400, 500}}, {glass, {650, 500}}});
    EXPECT_EQ(gltest::renderer().getDrawCalls(), 1);
    // Middles and edges alike: a picture's edge is its own, repeated, never a neighbour's.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(150, 500), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(112, 462), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(400, 500), (Pixel{0, 255, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(341, 538), (Pixel{0, 255, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(650, 500), (Pixel{0, 0, 128, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(688, 538), (Pixel{0, 0, 128, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(250, 500), (Pixel{0, 0, 0, 255}));
    endDrawing();
}

TEST_F(PackedPageTest, LargePicturesAndEachGroupKeepTexturesOfTheirOwn) {
    writePicture("big.png", 257, 4, {255, 255, 255, 255});
    writePicture("menu.png", 2, 2, {255, 255, 255, 255});
    writePicture("room.png", 2, 2, {255, 255, 255, 255});
    writePicture("tool.png", 2, 2, {255, 255, 255, 255});
    assets_.write("atlases.json", R"({"pages": [],
        "files": {"menu.png": "frame", "room.png": "room", "tool.png": "room"},
        "resident": ["frame"]})");
    engine::TextureCache cache;
    for (const char* picture : {"big.png", "menu.png", "room.png", "tool.png"})
        ASSERT_NE(cache.addImage(picture), nullptr) << picture;
    EXPECT_EQ(cache.getTextureForKey("big.png")->getPage(), nullptr);
    engine::Texture2D* framePage = cache.getTextureForKey("menu.png")->getPage();
    engine::Texture2D* roomPage = cache.getTextureForKey("room.png")->getPage();
    ASSERT_TRUE(framePage && roomPage);
    EXPECT_NE(framePage, roomPage);
    EXPECT_EQ(cache.getTextureForKey("tool.png")->getPage(), roomPage);

    // Left unused, the room's pictures go and their page with them; the frame's stay.
    engine::AutoreleasePool::drain();
    cache.removeUnusedTextures();
    const std::vector<engine::Texture2D*> live = engine::Texture2D::liveTextures();
    EXPECT_NE(std::find(live.begin(), live.end(), framePage), live.end());
    EXPECT_EQ(std::find(live.begin(), live.end(), roomPage), live.end());
    EXPECT_NE(cache.getTextureForKey("menu.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("room.png"), nullptr);
}

TEST_F(PackedPageTest, AFullPageStartsAnother) {
    // Nine pictures of the largest size packed fill a page, three shelves of three.
    engine::TextureCache cache;
    std::vector<engine::Texture2D*> pages;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "tile" + std::to_string(i) + ".png";
        writePicture(name, 256, 256, {255, 255, 255, 255});
        engine::Texture2D* texture = cache.addImage(name);
        ASSERT_NE(texture, nullptr);
        if (std::find(pages.begin(), pages.end(), texture->getPage()) == pages.end())
            pages.push_back(texture->getPage());
    }
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(cache.getTextureForKey("tile9.png")->getPage(), pages[1]);
}

TEST_F(PackedPageTest, APlaceLetGoIsTakenAgainAndThePageShowsTheNewPicture) {
    writePicture("stays.png", 2, 2, {255, 0, 0, 255});
    writePicture("goes.png", 4, 4, {0, 255, 0, 255});
    writePicture("comes.png", 3, 3, {0, 0, 255, 255});
    engine::TextureCache cache;
    engine::Texture2D* stays = cache.addImage("stays.png");
    stays->retain();  // a sprite's
    engine::Texture2D* goes = cache.addImage("goes.png");
    engine::Texture2D* page = goes->getPage();
    const unsigned long long before = page->getContentStamp();
    engine::AutoreleasePool::drain();
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey("goes.png"), nullptr);
    // A new place shows nothing a quad drawn before could have shown; a place taken again
    // does, so the page's pictures count as changed for the screen's damage.
    engine::Texture2D* comes = cache.addImage("comes.png");
    ASSERT_NE(comes, nullptr);
    EXPECT_EQ(comes->getPage(), page);
    EXPECT_NE(page->getContentStamp(), before);
    drawSprites({{stays, {200, 500}}, {comes, {500, 500}}});
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 500), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(500, 500), (Pixel{0, 0, 255, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(445, 445), (Pixel{0, 0, 255, 255}));
    endDrawing();
    stays->release();
}

TEST_F(PackedPageTest, APageComesBackAfterALostContextFromItsPicturesFiles) {
    writePicture("red.png", 2, 2, {255, 0, 0, 255});
    writePicture("blue.png", 2, 2, {0, 0, 255, 255});
    engine::TextureCache cache;
    engine::Texture2D* red = cache.addImage("red.png");
    engine::Texture2D* blue = cache.addImage("blue.png");
    ASSERT_TRUE(red && blue);
    std::remove(assets_.file("blue.png").c_str());
    TraceRecorder trace;
    engine::Renderer& renderer = gltest::renderer();
    renderer.invalidateGL();
    renderer.initGL();
    cache.reloadAllTextures();
    EXPECT_TRUE(red->getPage()->getKeptPixels().empty());
    // The picture whose file is gone is named and comes back transparent; the other whole.
    const std::string said = "Cannot read picture \"" + assets_.file("blue.png") + "\" again: ";
    const std::vector<std::string> logs = trace.logs();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [&said](const std::string& l) { return l.rfind(said, 0) == 0; }),
              1);
    drawSprites({{red, {200, 500}}, {blue, {500, 500}}});
    EXPECT_PIXEL_NEAR(gltest::pixelAt(200, 500), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(500, 500), (Pixel{0, 0, 0, 255}));
    endDrawing();
}

}  // namespace
