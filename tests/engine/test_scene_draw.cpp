// Nodes drawn on a real GL ES 2.0 context: pictures upright and mirrored, colour and opacity
// premultiplied, an item's selected picture, a batch in one draw call, and the round fade's
// closing and opening circle.
#include <gtest/gtest.h>

#include <vector>

#include "GLTestContext.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/Transition.h"
#include "support/ScratchFolder.h"
#include "test_scene_support.h"

namespace {

using engine::Vec2;
using gltest::Pixel;

// Linear filtering blends a little of the neighbouring texel in at sample points off a
// texel's centre.
#define EXPECT_TEXEL(actual, expected)                   \
    EXPECT_TRUE(::gltest::near((actual), (expected), 8)) \
        << "pixel " << ::gltest::show(actual) << ", expected " << ::gltest::show(expected)

class DrawTest : public scenetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_NE(gltest::context(&error), nullptr) << "no headless GL context: " << error;
        gltest::renderer();
    }
    // The screen as the last frame left it, counted from the bottom left.
    Pixel screenPixel(int x, int y) {
        engine::Renderer& renderer = director().getRenderer();
        renderer.beginTarget(renderer.getScreenFramebuffer(), gltest::kFrameWidth,
                             gltest::kFrameHeight, engine::Size(768, 1024));
        const Pixel p = gltest::pixelAt(x, y);
        renderer.endTarget();
        return p;
    }
    // A sprite of one colour over the whole window.
    engine::Sprite* fullScreen(unsigned char r, unsigned char g, unsigned char b) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(scenetest::solidTexture(8, 8, r, g, b));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(768 / 8.0f, 1024 / 8.0f);
        return sprite;
    }
};

TEST_F(DrawTest, PicturesStandUprightAndFlipXMirrorsThem) {
    // Top row red, green; bottom row blue, white (stored top row first).
    const unsigned char pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(pixels, 2, 2));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(100, 100));
    sprite->setScale(50);  // 100 x 100 points: each texel a 50 x 50 square
    engine::Scene* scene = scenetest::sceneWith(engine::Layer::create());
    scene->addChild(sprite);
    run(scene);

    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    EXPECT_TEXEL(screenPixel(125, 175), red);
    EXPECT_TEXEL(screenPixel(175, 175), green);
    EXPECT_TEXEL(screenPixel(125, 125), blue);
    EXPECT_TEXEL(screenPixel(175, 125), white);
    EXPECT_TEXEL(screenPixel(90, 90), (Pixel{0, 0, 0, 255}));

    sprite->setFlippedX(true);
    frames(1);
    EXPECT_TEXEL(screenPixel(125, 175), green);
    EXPECT_TEXEL(screenPixel(175, 125), blue);

    // Colour times opacity, premultiplied, over the black clear colour.
    sprite->setFlippedX(false);
    sprite->setColor(engine::Color3B{255, 0, 255});
    sprite->setOpacity(128);
    frames(1);
    EXPECT_TEXEL(screenPixel(175, 125), (Pixel{128, 0, 128, 255}));
}

TEST_F(DrawTest, ANegativeScaleDrawsMirroredInsideItsBox) {
    // Left column red, right column green (one row).
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(pixels, 2, 1));
    sprite->setPosition(Vec2(200, 300));
    engine::Scene* scene = scenetest::sceneWith(engine::Layer::create());
    scene->addChild(sprite);
    run(scene);
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    struct Case {
        float sx, sy;
        Pixel left, right;
    };
    // 2 x 1 texels at 50 and 40 points each: the box is 100 x 40 around (200, 300) every time.
    const Case cases[] = {
        {50, 40, red, green}, {-50, 40, green, red}, {-50, -40, green, red}, {50, -40, red, green}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " x " + std::to_string(c.sy));
        sprite->setScale(c.sx, c.sy);
        const engine::Rect box = sprite->getBoundingBox();
        EXPECT_EQ(box, engine::Rect(150, 280, 100, 40));
        frames(1);
        EXPECT_TEXEL(screenPixel(165, 300), c.left);
        EXPECT_TEXEL(screenPixel(235, 300), c.right);
        EXPECT_TEXEL(screenPixel(145, 300), black);
        EXPECT_TEXEL(screenPixel(255, 300), black);
        EXPECT_TEXEL(screenPixel(200, 325), black);
    }
}

TEST_F(DrawTest, AnItemShowsItsSelectedPictureWhileTheFingerIsOnIt) {
    testsupport::ScratchFolder folder;
    std::vector<unsigned char> red(16 * 16 * 4), green(16 * 16 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255, red[i + 3] = 255;
        green[i + 1] = 255, green[i + 3] = 255;
    }
    ASSERT_TRUE(engine::savePng(folder.file("normal.png"), red.data(), 16, 16));
    ASSERT_TRUE(engine::savePng(folder.file("pressed.png"), green.data(), 16, 16));
    engine::FileUtils::getInstance().setAssetsRoot(folder.path());

    auto* item = engine::MenuItemImage::create("normal.png", "pressed.png", nullptr);
    item->setScale(4);
    engine::Scene* scene = scenetest::sceneWith(engine::Layer::create());
    scene->addChild(engine::Menu::createWithArray({item}));
    run(scene);
    EXPECT_PIXEL_NEAR(screenPixel(384, 512), (Pixel{255, 0, 0, 255}));
    director().handleTouchesBegin(0, 384, 512);
    frames(1);
    EXPECT_PIXEL_NEAR(screenPixel(384, 512), (Pixel{0, 255, 0, 255}));
    director().handleTouchesEnd(0, 384, 512);
    frames(1);
    EXPECT_PIXEL_NEAR(screenPixel(384, 512), (Pixel{255, 0, 0, 255}));
}

TEST_F(DrawTest, ABatchOfSpritesIsOneDrawCall) {
    engine::Texture2D* sheet = scenetest::solidTexture(4, 4);
    engine::Scene* scene = scenetest::sceneWith(engine::Layer::create());
    engine::Node* batch = engine::Node::create();
    scene->addChild(batch);
    for (int i = 0; i < 1000; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(sheet);
        sprite->setPosition(Vec2(static_cast<float>(i % 700), static_cast<float>(i)));
        sprite->setRotation(static_cast<float>(i));
        batch->addChild(sprite);
    }
    run(scene);
    EXPECT_EQ(director().getRenderer().getQuadCount(), 1000);
    EXPECT_EQ(director().getRenderer().getDrawCalls(), 1);
}

TEST_F(DrawTest, TheRoundFadeClosesOverTheOutgoingSceneAndOpensOverTheIncoming) {
    engine::Scene* first = scenetest::sceneWith(engine::Layer::create());
    first->addChild(fullScreen(255, 255, 255));
    run(first);
    engine::Scene* second = scenetest::sceneWith(engine::Layer::create());
    second->addChild(fullScreen(255, 0, 0));
    director().replaceScene(engine::TransitionRoundFade::create(1.0f, second));
    frames(1);  // the transition is on screen, nothing has closed yet

    const Pixel black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255};
    struct Moment {
        int frames;  // after the previous moment
        Pixel centre, nearCorner;
    };
    // The hole's radius goes from the corner distance (640 points) to 0 and back.
    const Moment moments[] = {
        {15, white, black},  // 0.25 s: a hole of 320 points around the centre
        {15, black, black},  // 0.5 s: closed
        {15, red, black},    // 0.75 s: open again by 320 points
        {15, red, red},      // the end: the incoming scene alone
    };
    for (const Moment& m : moments) {
        frames(m.frames);
        EXPECT_PIXEL_NEAR(screenPixel(384, 512), m.centre);
        EXPECT_PIXEL_NEAR(screenPixel(20, 20), m.nearCorner);
    }
    EXPECT_FALSE(director().isInTransition());
}

}  // namespace
