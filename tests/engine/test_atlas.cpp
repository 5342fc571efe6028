// Atlas pages: the texture cache resolves a picture named in the content pipeline's frame list
// to its region of a page, named like its file; regions of one page draw in one call; a broken
// frame list, a region outside its page and a missing page are logged by name (a page once,
// by its file).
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
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using gltest::Pixel;
using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

// Tests write pages and a frame list into a scratch folder, ask a texture cache for pictures by
// name and look at the regions, log lines or drawn pixels that result. A region is a texture of
// its own that borrows the GL name of its page, so sharing, lifetime and reload are judged by
// comparing the two. Files have to be in place before a cache is first asked for a picture, which
// is why tests that replace the list do so before making their cache. Those that simulate a lost
// context set the renderer up again before they reload the textures.
constexpr const char* kFrameList = R"({"pages": [{"file": "page.png", "width": 8, "height": 4,
    "premultiplied": true, "pictures": {"red.png": [0, 0, 4, 4], "blue.png": [4, 0, 4, 4],
    "outside.png": [6, 0, 4, 4]}}, {"file": "lost.png", "width": 4, "height": 4,
    "pictures": {"orphan.png": [0, 0, 4, 4]}}]})";

// Gives each test a folder of its own with one readable page and a list that also holds two bad
// entries: "outside.png" starts at x = 6 and is 4 wide, so it would reach 10 on a page of 8, and
// "lost.png" is a page that is never written.
class AtlasTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::FileUtils::getInstance().setAssetsRoot(assets_.path());
        // An 8 x 4 page: red on the left half, blue on the right.
        std::vector<unsigned char> page;
        // Pixels are written row by row as RGBA. The alpha is 255 throughout, so both halves count
        // as opaque and premultiplying would not change their colours.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                page.insert(page.end(), {static_cast<unsigned char>(x < 4 ? 255 : 0), 0,
                                         static_cast<unsigned char>(x < 4 ? 0 : 255), 255});
        ASSERT_TRUE(engine::savePng(assets_.file("page.png"), page.data(), 8, 4));
        assets_.write("atlases.json", kFrameList);
    }
    ScratchFolder assets_;
};

TEST_F(AtlasTest, APictureOfTheFrameListIsARegionOfItsPageNamedLikeItsFile) {
    engine::TextureCache cache;
    engine::Texture2D* blue = cache.addImage("blue.png");
    engine::Texture2D* red = cache.addImage("red.png");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(blue->getWidth(), 4);
    EXPECT_EQ(blue->getHeight(), 4);
    ASSERT_NE(blue->getPage(), nullptr);
    // Both regions must point at one page object, and so at one GL texture. This is what lets
    // their sprites share a draw call.
    EXPECT_EQ(blue->getPage(), red->getPage());
    EXPECT_EQ(blue->getPage()->getWidth(), 8);
    EXPECT_EQ(blue->getName(), red->getName());
    // The path is the one the picture would have as a file, although no blue.png exists in the
    // folder.
    EXPECT_EQ(blue->getSourcePath(), assets_.file("blue.png"));
    // The two pictures are counted and their page is not. Asking again has to give back the same
    // object, not a second region.
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.addImage("blue.png"), blue);
    // The mapping is worked out from the region and the page size: blue starts at x = 4 of 8 and
    // is 4 wide, so scale and offset are both 0.5 across, while its full height gives 1 and 0.
    float uScale, uOffset, vScale, vOffset;
    blue->regionMapping(uScale, uOffset, vScale, vOffset);
    EXPECT_FLOAT_EQ(uScale, 0.5f);
    EXPECT_FLOAT_EQ(uOffset, 0.5f);
    EXPECT_FLOAT_EQ(vScale, 1.0f);
    EXPECT_FLOAT_EQ(vOffset, 0.0f);
}

TEST_F(AtlasTest, SpritesOfOnePageShowTheirOwnRegionsInOneDrawCall) {
    engine::Renderer& renderer = gltest::renderer();
    renderer.beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                         gltest::kFrameHeight, engine::Size(768, 1024));
    renderer.clear(0, 0, 0, 1);
    // The counters are set to zero after the clear, so that what is counted later comes from the
    // sprites alone.
    renderer.resetStats();
    engine::Node* parent = engine::Node::create();
    engine::Sprite* red = engine::Sprite::create("red.png");
    engine::Sprite* blue = engine::Sprite::create("blue.png");
    // A sprite made from another sprite's texture shows the same picture, under its name.
    engine::Sprite* copy = engine::Sprite::createWithTexture(blue->getTexture());
    EXPECT_EQ(blue->getName(), "blue.png");
    EXPECT_EQ(copy->getName(), "blue.png");
    EXPECT_EQ(copy->getContentSize().width, 4);
    const engine::Sprite* sprites[] = {red, blue, copy};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* s = const_cast<engine::Sprite*>(sprites[i]);
        // The sprites stand at x = 100, 300 and 500. At scale 10 each is 40 units wide, so they do
        // not overlap and each sample point belongs to one sprite.
        s->setPosition(100.0f + 200.0f * static_cast<float>(i), 100);
        s->setScale(10);
        parent->addChild(s);
    }
    parent->visit(renderer, engine::AffineTransform::identity(), true);
    // The sprites are collected into a batch first, so both the draw call count and the pixels are
    // complete only after the flush.
    renderer.flush();
    EXPECT_EQ(renderer.getDrawCalls(), 1);
    EXPECT_PIXEL_NEAR(gltest::pixelAt(100, 100), (Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(300, 100), (Pixel{0, 0, 255, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(500, 100), (Pixel{0, 0, 255, 255}));
    renderer.endTarget();
}

TEST_F(AtlasTest, EmptyingTheCacheFreesAPageOnlyOnceNoneOfItsPicturesIsUsed) {
    engine::TextureCache cache;
    engine::Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(cache.addImage("red.png"), nullptr);
    ASSERT_NE(blue, nullptr);
    blue->retain();  // a sprite still shows it
    // The page is not retained here, so it may be gone later on. That is why the helper below
    // searches the list of live textures for the address and never reads through the pointer.
    engine::Texture2D* page = blue->getPage();
    const auto alive = [](const engine::Texture2D* texture) {
        const std::vector<engine::Texture2D*> live = engine::Texture2D::liveTextures();
        return std::find(live.begin(), live.end(), texture) != live.end();
    };
    cache.removeAllTextures();
    // Blue is still held by the test, so the cache finds the same object again instead of making a
    // new one, and through it the page stays alive.
    EXPECT_EQ(cache.addImage("blue.png"), blue);
    EXPECT_TRUE(alive(page));
    // The page is read once still: the other picture comes back as a region of the same page.
    EXPECT_EQ(cache.addImage("red.png")->getPage(), page);
    // The order matters: the test's own reference goes first, then those waiting in the
    // autorelease pool, and the cache is emptied last, because the calls above put both pictures
    // back into it. A reference left over would keep the page alive.
    blue->release();
    engine::AutoreleasePool::drain();
    cache.removeAllTextures();
    EXPECT_FALSE(alive(page));
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(AtlasTest, BadRegionsAndMissingPagesAreLoggedOnceByPicture) {
    // The recorder has to exist before the pictures are asked for, as it collects the lines logged
    // while it lives.
    TraceRecorder trace;
    engine::TextureCache cache;
    // The second round must add no lines. The first gives three: one for the region outside its
    // page and two for the orphan, its page and then the picture itself.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache.addImage("outside.png"), nullptr);
        EXPECT_EQ(cache.addImage("orphan.png"), nullptr);
    }
    const std::vector<std::string> logs = trace.logs();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0],
              "Cannot read picture \"outside.png\": its region lies outside its atlas page");
    EXPECT_EQ(logs[1],
              "Cannot read atlas page \"lost.png\": file not found; its one picture is not shown");
    EXPECT_EQ(logs[2], "Cannot read picture \"orphan.png\": its atlas page cannot be read");
    // The page's other pictures are fine.
    EXPECT_NE(cache.addImage("red.png"), nullptr);
}

TEST_F(AtlasTest, ADamagedFrameListIsLoggedAndPicturesAreFilesAgain) {
    const unsigned char green[] = {0, 255, 0, 255};
    // The file is 1 x 1, while the list gave this name a region of 4 x 4, so the width checked
    // below tells which of the two was used.
    ASSERT_TRUE(engine::savePng(assets_.file("red.png"), green, 1, 1));
    // The list breaks off after its opening bracket and takes the place of the valid one from the
    // set-up, before the cache has read it.
    assets_.write("atlases.json", "{\"pages\": [");
    TraceRecorder trace;
    engine::TextureCache cache;
    engine::Texture2D* texture = cache.addImage("red.png");
    ASSERT_NE(texture, nullptr);
    // Read from its own file (small pictures are packed into a page as they are read).
    EXPECT_EQ(texture->getSourcePath(), assets_.file("red.png"));
    EXPECT_EQ(texture->getWidth(), 1);
    ASSERT_EQ(trace.logs().size(), 1u);
    EXPECT_EQ(
        trace.logs()[0],
        "Cannot read the atlas frame list \"atlases.json\"; pictures are looked for as files");
}

TEST_F(AtlasTest, RegionsComeBackWithTheirPageAfterALostContext) {
    engine::TextureCache cache;
    engine::Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(blue, nullptr);
    engine::Renderer& renderer = gltest::renderer();
    renderer.invalidateGL();
    renderer.initGL();
    cache.reloadAllTextures();
    EXPECT_NE(blue->getName(), 0u);
    // After the reload the page may have a new GL name. A region that still held the old one would
    // draw from a texture that no longer exists.
    EXPECT_EQ(blue->getName(), blue->getPage()->getName());
}

TEST_F(AtlasTest, APageKeepsNoPixelsAndIsReadAgainAfterALostContext) {
    engine::TextureCache cache;
    engine::Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(blue, nullptr);
    engine::Texture2D* page = blue->getPage();
    // With no pixels kept in memory, the page has to be decoded from its file again after a loss,
    // so the file must stay readable for as long as the page is in use.
    EXPECT_TRUE(page->getKeptPixels().empty());
    EXPECT_TRUE(page->reloadsFromFile());
    // Whether a region is opaque was worked out while the page's pixels were there.
    EXPECT_TRUE(blue->isOpaque());

    // The old GL state is given up and the loss announced before the renderer is set up again. The
    // reload comes last because it needs a working context to fill.
    engine::Renderer& renderer = gltest::renderer();
    renderer.invalidateGL();
    engine::notifyGLContextLost();
    renderer.initGL();
    cache.reloadAllTextures();
    EXPECT_TRUE(page->getKeptPixels().empty());
    renderer.beginTarget(gltest::context()->screenFramebuffer(), gltest::kFrameWidth,
                         gltest::kFrameHeight, engine::Size(768, 1024));
    renderer.clear(0, 0, 0, 1);
    // A valid GL name alone would not show that the pixels are back, so the region is drawn and
    // its colour read from the screen.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(blue);
    sprite->setPosition(100, 100);
    sprite->setScale(10);
    sprite->visit(renderer, engine::AffineTransform::identity(), true);
    renderer.flush();
    EXPECT_PIXEL_NEAR(gltest::pixelAt(100, 100), (Pixel{0, 0, 255, 255}));
    renderer.endTarget();
}

TEST_F(AtlasTest, APageWhoseFileIsGoneAtReloadIsNamedAndComesBackBlank) {
    engine::TextureCache cache;
    engine::Texture2D* red = cache.addImage("red.png");
    ASSERT_NE(red, nullptr);
    // The page was read while its file existed. Removing the file now makes the reload, not the
    // first read, the step that fails.
    std::remove(assets_.file("page.png").c_str());
    TraceRecorder trace;
    engine::notifyGLContextLost();
    gltest::renderer().initGL();
    cache.reloadAllTextures();
    // The region still has a usable GL name, so sprites that hold it can go on drawing, without
    // the picture.
    EXPECT_NE(red->getName(), 0u);
    // Said once, naming the page's file (other live textures of this process reload too).
    const std::string said = "Cannot read picture \"" + assets_.file("page.png") + "\" again: ";
    const std::vector<std::string> logs = trace.logs();
    // Lines are compared by their beginning, as the reason after the colon is left open. Exactly
    // one may match, even though the page serves more than one picture.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [&said](const std::string& l) { return l.rfind(said, 0) == 0; }),
              1);
}

// A page taller than one band of the reader: each picture's opacity is gathered over the bands
// it spans, and a clear pixel counts only for the picture it lies in.
TEST_F(AtlasTest, EachPicturesOpacityIsGatheredOverTheBandsOfItsPage) {
    const int w = 1024, h = 96;  // 4 KB rows: three bands
    std::vector<unsigned char> page(static_cast<size_t>(w) * h * 4, 255);
    // Clears the fourth byte of a pixel, its alpha, and leaves the colour white.
    auto clear = [&](int x, int y) { page[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0; };
    // Row 85 is the last one of "late.png", which covers rows 70 to 85. "tail.png" shares that row
    // but starts at column 48, so it must stay opaque.
    clear(40, 85);    // in "late.png"
    clear(1000, 10);  // in no picture
    ASSERT_TRUE(engine::savePng(assets_.file("wide.png"), page.data(), w, h));
    // With 32 rows to a band, "across.png" covers rows 20 to 79 and so touches all three, while
    // "late.png" and "tail.png" lie wholly in the third.
    assets_.write("atlases.json", R"({"pages": [{"file": "wide.png", "pictures": {
        "top.png": [0, 0, 16, 16], "across.png": [16, 20, 16, 60], "late.png": [32, 70, 16, 16],
        "tail.png": [48, 80, 16, 16]}}]})");
    engine::TextureCache cache;
    struct Case {
        const char* picture;
        bool opaque;
    };
    for (const Case& c : {Case{"top.png", true}, Case{"across.png", true}, Case{"late.png", false},
                          Case{"tail.png", true}}) {
        SCOPED_TRACE(c.picture);
        engine::Texture2D* texture = cache.addImage(c.picture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
    }
    EXPECT_TRUE(cache.addImage("top.png")->getPage()->getKeptPixels().empty());
}

// Pictures of a group the frame list keeps resident stay cached unused; the others go.
TEST_F(AtlasTest, UnusedPicturesGoExceptThoseOfTheResidentGroups) {
    const unsigned char white[] = {255, 255, 255, 255};
    ASSERT_TRUE(engine::savePng(assets_.file("room.png"), white, 1, 1));
    ASSERT_TRUE(engine::savePng(assets_.file("menu.png"), white, 1, 1));
    ASSERT_TRUE(engine::savePng(assets_.file("stray.png"), white, 1, 1));
    ASSERT_TRUE(engine::savePng(assets_.file("room_page.png"), white, 1, 1));
    // Pages name their group themselves and loose files get theirs from "files". "stray.png" is in
    // neither, so it belongs to no group and cannot be resident.
    assets_.write("atlases.json", R"({"pages": [
        {"file": "page.png", "group": "frame", "pictures": {"red.png": [0, 0, 4, 4]}},
        {"file": "room_page.png", "group": "room", "pictures": {"tool.png": [0, 0, 1, 1]}}],
        "files": {"menu.png": "frame", "room.png": "room"}, "resident": ["frame"]})");
    engine::TextureCache cache;
    for (const char* picture : {"red.png", "tool.png", "menu.png", "room.png", "stray.png"})
        ASSERT_NE(cache.addImage(picture), nullptr) << picture;
    engine::Texture2D* page = cache.getTextureForKey("red.png")->getPage();
    // References still waiting in the pool would make the pictures look used, and
    // removeUnusedTextures would then have nothing to remove.
    engine::AutoreleasePool::drain();
    EXPECT_TRUE(cache.isResident("red.png"));
    EXPECT_TRUE(cache.isResident("menu.png"));
    EXPECT_FALSE(cache.isResident("room.png"));
    EXPECT_FALSE(cache.isResident("stray.png"));

    cache.removeUnusedTextures();
    for (const char* picture : {"red.png", "menu.png"})
        EXPECT_NE(cache.getTextureForKey(picture), nullptr) << picture;
    // getTextureForKey looks a picture up without loading it, so null here means that the cache
    // has let it go.
    for (const char* picture : {"tool.png", "room.png", "stray.png"})
        EXPECT_EQ(cache.getTextureForKey(picture), nullptr) << picture;
    // The page is not asked for by name, but its resident picture still needs it, so it has to be
    // among the live textures.
    const std::vector<engine::Texture2D*> live = engine::Texture2D::liveTextures();
    EXPECT_NE(std::find(live.begin(), live.end(), page), live.end());
    // A room's picture asked for again is read again.
    EXPECT_NE(cache.addImage("tool.png"), nullptr);
}

}  // namespace
