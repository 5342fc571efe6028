// Drawing only what changed on the screen: the damaged boxes merged into few rectangles, the
// quads of two frames paired in order, and frames on a real GL context that draw nothing when
// nothing moved, only the old and new place of what moved, a render texture's sprite when the
// texture was drawn into, and the whole screen when its contents are not known.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GLTestContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenDamage.h"
#include "engine/scene/Sprite.h"
#include "test_scene_support.h"

namespace {

using engine::DamageRegion;
using engine::DrawnQuad;
using engine::PixelRect;
using engine::Vec2;
using gltest::Pixel;

// The right and lower edges are exclusive, so the last pixel tested is x1 - 1: a box from 10 to 50
// is sampled at 10, 30 and 49. With three values on each axis that makes nine points. An empty box
// must not be passed, since x1 - 1 would then lie left of x0.
bool covers(const std::vector<PixelRect>& rects, const PixelRect& box) {
    // Every pixel of the box in some rectangle (checked on a coarse grid of its corners and
    // centre, enough for boxes that do not straddle two rectangles in these cases).
    const int xs[] = {box.x0, (box.x0 + box.x1) / 2, box.x1 - 1};
    const int ys[] = {box.y0, (box.y0 + box.y1) / 2, box.y1 - 1};
    for (int x : xs) {
        for (int y : ys) {
            bool inside = false;
            for (const PixelRect& r : rects)
                inside = inside || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!inside)
                return false;
        }
    }
    return true;
}

// The neighbours show the rule in numbers: 40 x 40 and 38 x 40 are 3120 pixels, and one rectangle
// round both is 80 x 40 = 3200, just 80 more. The far corners are 4592 pixels apart from each
// other but 786432 as one rectangle, so they stay two.
TEST(DamageRegionTest, MergesBoxesWhereOneRectangleCostsLittleMoreThanTwo) {
    struct Case {
        const char* what;
        std::vector<PixelRect> boxes;
        size_t rects;
    } cases[] = {
        {"one box", {{10, 10, 50, 50}}, 1},
        {"an empty box is nothing", {{10, 10, 10, 50}}, 0},
        {"overlapping boxes", {{10, 10, 50, 50}, {40, 40, 90, 90}}, 1},
        {"a box inside another", {{10, 10, 200, 200}, {40, 40, 60, 60}}, 1},
        {"neighbours a few pixels apart", {{10, 10, 50, 50}, {52, 10, 90, 50}}, 1},
        {"far corners stay apart", {{0, 0, 40, 40}, {700, 980, 768, 1024}}, 2},
        {"a third box joining two", {{0, 0, 40, 40}, {200, 0, 240, 40}, {30, 0, 210, 40}}, 1},
    };
    for (const Case& c : cases) {
        // A fresh region for each row. In the last row the first two boxes are far enough apart to
        // stay separate, and the third overlaps both. The result of one merge must therefore be
        // compared with the remaining rectangles again, or two overlapping ones would be left.
        DamageRegion region;
        for (const PixelRect& box : c.boxes) region.add(box);
        EXPECT_EQ(region.rects().size(), c.rects) << c.what;
        // Merging may enlarge a rectangle but must not lose a pixel, so the original boxes are
        // checked and not just the count. Empty ones are left out, as covers cannot sample them.
        for (const PixelRect& box : c.boxes) {
            if (!box.isEmpty()) {
                EXPECT_TRUE(covers(region.rects(), box)) << c.what;
            }
        }
    }
}

TEST(DamageRegionTest, ManyScatteredBoxesBecomeAtMostTheMostRectanglesAndStayCovered) {
    DamageRegion region;
    std::vector<PixelRect> boxes;
    for (int i = 0; i < 40; ++i) {
        // The multipliers scatter the boxes in a fixed pattern, the same on each run: i = 1 gives
        // (197, 311) and i = 4 gives (88, 264). The remainders keep a 12 pixel box below 711
        // across and 991 down, inside the 768 x 1024 screen.
        const int x = (i * 197) % 700, y = (i * 311) % 980;
        boxes.push_back({x, y, x + 12, y + 12});
        region.add(boxes.back());
    }
    // Once the limit is reached, boxes have to be joined even where that costs many extra pixels.
    // Redrawing too much is acceptable then, while leaving a damaged box out is not.
    EXPECT_LE(region.rects().size(), static_cast<size_t>(DamageRegion::kMaxRects));
    for (const PixelRect& box : boxes) EXPECT_TRUE(covers(region.rects(), box));
}

// Builds a quad whose x serves as its identity in the matching tests. Equal arguments give equal
// quads, and a different red makes a quad at the same place count as changed.
DrawnQuad quadAt(float x, unsigned char red = 255) {
    DrawnQuad q;
    // Clears the padding as well as the fields, so two quads built from the same arguments do not
    // differ in leftover bytes.
    std::memset(&q, 0, sizeof q);
    q.corners[0] = x;
    q.colors[0] = red;
    q.texture = 7;
    return q;
}

// In the result lists a 1 marks a quad that found its equal in the other frame, and a 0 marks one
// whose place has to be redrawn. Pairs may not cross. With 1, 3, 2, 4 after 1, 2, 3, 4, the quads
// 1, 3 and 4 pair up, and pairing 2 would cross the pair of 3. So 2 stays unpaired at index 1 of
// the old frame and index 2 of the new one.
TEST(QuadMatcherTest, PairsEqualQuadsInDrawingOrder) {
    const std::vector<DrawnQuad> before = {quadAt(1), quadAt(2), quadAt(3), quadAt(4)};
    struct Case {
        const char* what;
        std::vector<DrawnQuad> now;
        std::vector<unsigned char> beforeMatched, nowMatched;
    } cases[] = {
        {"the same frame", before, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"one quad changed colour",
         {quadAt(1), quadAt(2, 9), quadAt(3), quadAt(4)},
         {1, 0, 1, 1},
         {1, 0, 1, 1}},
        {"one quad added",
         {quadAt(1), quadAt(2), quadAt(9), quadAt(3), quadAt(4)},
         {1, 1, 1, 1},
         {1, 1, 0, 1, 1}},
        {"one quad removed", {quadAt(1), quadAt(3), quadAt(4)}, {1, 0, 1, 1}, {1, 1, 1}},
        // Two quads that changed places changed what lies over what: one of them is redrawn.
        {"two quads swapped",
         {quadAt(1), quadAt(3), quadAt(2), quadAt(4)},
         {1, 0, 1, 1},
         {1, 1, 0, 1}},
        {"everything new", {quadAt(8), quadAt(9)}, {0, 0, 0, 0}, {0, 0}},
        {"nothing drawn now", {}, {0, 0, 0, 0}, {}},
    };
    // One matcher serves the whole table, so the rows also check that nothing from a longer frame
    // leaks into the next, shorter one.
    engine::QuadMatcher matcher;
    for (const Case& c : cases) {
        std::vector<unsigned char> beforeMatched, nowMatched;
        matcher.match(before, c.now, beforeMatched, nowMatched);
        EXPECT_EQ(beforeMatched, c.beforeMatched) << c.what;
        EXPECT_EQ(nowMatched, c.nowMatched) << c.what;
    }
}

// Frames of the director on the test context's screen, 768 x 1024 pixels, one a point.
// Textures made in memory, handed to the pool.
using TextureChangesTest = testsupport::CleanEngineTest;

// A blue background fills the screen and a red 40 x 40 sprite, the mover, lies on it at (100,
// 100). SetUp ends with the first frame already drawn. The accessors are public because the table
// in AScreenWhoseContentsAreNotKnownIsDrawnWhole reaches them through a ScreenDamageTest
// reference, which protected access from the derived test class does not permit.
class ScreenDamageTest : public scenetest::EngineTest {
public:
    using EngineTest::director;
    using EngineTest::frames;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_NE(gltest::context(&error), nullptr) << "no headless GL context: " << error;
        gltest::renderer();
        layer = scenetest::RecordingLayer::create("Layer");
        background = sprite(768, 1024, 0, 0, 255);
        // With the anchor in its corner and the position left at the origin, the background covers
        // the screen exactly. The other sprites keep their default anchor and lie centred on their
        // position.
        background->setAnchorPoint(Vec2(0, 0));
        layer->addChild(background);
        mover = sprite(40, 40, 255, 0, 0);
        mover->setPosition(Vec2(100, 100));
        layer->addChild(mover);
        run(scenetest::sceneWith(layer));
    }

public:
    engine::Renderer& renderer() { return director().getRenderer(); }
    // Describes the latest frame, so it has to be read before frames runs again.
    const engine::Renderer::ScreenFrame& lastFrame() { return renderer().getLastScreenFrame(); }
    static engine::Sprite* sprite(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
        return engine::Sprite::createWithTexture(scenetest::solidTexture(w, h, r, g, b));
    }
    // Opens the screen as a target, reads one pixel and closes it without drawing. A frame after
    // such a read can still report no change, as ARenderTextureDrawnIntoRedrawsItsSprite checks.
    Pixel screenPixel(int x, int y) {
        renderer().beginTarget(renderer().getScreenFramebuffer(), gltest::kFrameWidth,
                               gltest::kFrameHeight, engine::Size(768, 1024));
        const Pixel p = gltest::pixelAt(x, y);
        renderer().endTarget();
        return p;
    }
    // Paints the screen white behind the renderer's back, so a pixel left alone shows.
    void spoilScreen() {
        // The renderer is not told of this clear and goes on trusting its damage record, so
        // whatever the next frame skips stays white. The raw calls also change the bound
        // framebuffer and the clear colour, hence forgetGLState at the end.
        glBindFramebuffer(GL_FRAMEBUFFER, renderer().getScreenFramebuffer());
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        engine::forgetGLState();
    }

    engine::Layer* layer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* mover = nullptr;
};

const Pixel kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(ScreenDamageTest, AFrameWhereNothingChangedDrawsNothing) {
    // These two lines look at the frame SetUp drew, before the test runs one of its own.
    EXPECT_TRUE(lastFrame().changed);
    EXPECT_TRUE(lastFrame().whole) << "the first frame";
    frames(1);
    EXPECT_FALSE(lastFrame().changed);
    EXPECT_EQ(lastFrame().pixels, 0);
    // The background and the mover make two calls. The number stays that of the full scene
    // although this frame rasterised no pixel.
    EXPECT_EQ(renderer().getDrawCalls(), 2) << "counted as a whole frame's";
    EXPECT_PIXEL_NEAR(screenPixel(100, 100), kRed);
}

TEST_F(ScreenDamageTest, AMovedSpriteRedrawsItsOldAndNewPlaceOnly) {
    // A frame without changes first, so that the move below is the one difference the next frame
    // can find.
    frames(1);
    spoilScreen();
    mover->setPosition(Vec2(300, 500));
    frames(1);
    EXPECT_TRUE(lastFrame().changed);
    EXPECT_FALSE(lastFrame().whole);
    // Two places of 40 x 40 with room for two pixels of rounding on each side: 2 x 44 x 44 = 3872
    // pixels, against 786432 for the whole screen.
    EXPECT_LE(lastFrame().pixels, 2 * 44 * 44);
    EXPECT_PIXEL_NEAR(screenPixel(300, 500), kRed);
    // spoilScreen had turned this pixel white, so blue means the background was really painted
    // here again.
    EXPECT_PIXEL_NEAR(screenPixel(100, 100), kBlue) << "its old place, drawn again";
    EXPECT_PIXEL_NEAR(screenPixel(600, 900), kWhite) << "untouched";
}

TEST_F(ScreenDamageTest, ARectangleIsClearedFirstUnlessABackgroundReplacesAllOfIt) {
    // The background's anchor is its left corner, so at half width it covers x from 0 to 384 and
    // leaves x = 600 bare.
    background->setScaleX(0.5f);  // the left half only
    frames(1);
    spoilScreen();
    // From over the background to beside it: its old place is the background's again without
    // a clear; round its new place, where no background is, the frame's black clear shows.
    mover->setPosition(Vec2(600, 500));
    frames(1);
    EXPECT_FALSE(lastFrame().whole);
    EXPECT_EQ(lastFrame().rects, 2);
    EXPECT_PIXEL_NEAR(screenPixel(100, 100), kBlue);
    EXPECT_PIXEL_NEAR(screenPixel(600, 500), kRed);
    // The mover is centred on 600 and reaches from 580 to 620, so this pixel lies just beyond its
    // edge but inside the rounded rectangle that is redrawn.
    EXPECT_PIXEL_NEAR(screenPixel(620, 500), (Pixel{0, 0, 0, 255})) << "cleared, not left white";
    EXPECT_PIXEL_NEAR(screenPixel(600, 900), kWhite) << "untouched";
}

TEST_F(ScreenDamageTest, EveryKindOfChangeOfANodeDamagesIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and receive the
        // sprite as their argument.
        void (*change)(engine::Sprite*);
    } cases[] = {
        {"colour",
         [](engine::Sprite* s) {
             s->setColor({0, 255, 0});
         }},
        {"opacity", [](engine::Sprite* s) { s->setOpacity(128); }},
        {"hidden", [](engine::Sprite* s) { s->setVisible(false); }},
        {"turned", [](engine::Sprite* s) { s->setRotation(30); }},
        {"scaled", [](engine::Sprite* s) { s->setScale(1.5f); }},
        {"blend",
         [](engine::Sprite* s) {
             s->setBlendFunc({GL_ONE, GL_ONE});
         }},
        {"picture",
         [](engine::Sprite* s) { s->setTexture(scenetest::solidTexture(40, 40, 0, 255, 0)); }},
        {"removed", [](engine::Sprite* s) { s->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        engine::Sprite* target = sprite(40, 40, 255, 0, 0);
        target->retain();  // the "removed" case takes it off the layer
        target->setPosition(Vec2(500, 300));
        layer->addChild(target);
        // The first of these frames draws the added sprite and the second must find nothing new.
        // The change reported later can then come from the row's own action alone.
        frames(2);
        ASSERT_FALSE(lastFrame().changed) << c.what;
        c.change(target);
        frames(1);
        EXPECT_TRUE(lastFrame().changed) << c.what;
        // Whatever the property, the damage must stay local: falling back to a whole redraw would
        // give a right picture but fail here.
        EXPECT_FALSE(lastFrame().whole) << c.what;
        // In the "removed" row the sprite has no parent by now, so this second removal has nothing
        // to do.
        target->removeFromParent();
        target->release();
        // Draws the removal, so the next row does not start with this sprite's damage outstanding.
        frames(1);
    }
}

TEST_F(ScreenDamageTest, ARenderTextureDrawnIntoRedrawsItsSprite) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(64, 64);
    canvas->setPosition(Vec2(600, 200));
    layer->addChild(canvas);
    frames(2);
    ASSERT_FALSE(lastFrame().changed);
    // The sprite showing the canvas keeps its place, size and texture object. The frame can notice
    // the change through the contents of the texture alone.
    canvas->beginWithClear(0, 1, 0, 1);
    canvas->end();
    frames(1);
    EXPECT_TRUE(lastFrame().changed);
    EXPECT_FALSE(lastFrame().whole);
    EXPECT_PIXEL_NEAR(screenPixel(600, 200), (Pixel{0, 255, 0, 255}));
    // Begun and ended without drawing anything, it shows what it showed.
    canvas->begin();
    canvas->end();
    frames(1);
    EXPECT_FALSE(lastFrame().changed);
}

TEST_F(ScreenDamageTest, AStrokeIntoAScreenSizedRenderTextureRedrawsOnlyUnderTheStroke) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(768, 1024);
    // A canvas of screen size centred on the screen maps one texel to one pixel, so stroke
    // positions can be read back at the same coordinates.
    canvas->setPosition(Vec2(384, 512));
    layer->addChild(canvas);
    engine::Sprite* brush = sprite(20, 20, 0, 255, 0);
    // The brush is not added to the layer, so no parent holds it. The test keeps a reference of
    // its own across the frames and gives it back at the end.
    brush->retain();
    frames(2);
    ASSERT_FALSE(lastFrame().changed);
    spoilScreen();
    brush->setPosition(Vec2(600, 800));
    canvas->begin();
    canvas->visit(brush);
    canvas->end();
    frames(1);
    EXPECT_TRUE(lastFrame().changed);
    // The brush is 20 x 20. A texel and a pixel on each side make it 24 x 24 = 576 pixels, within
    // the 900 allowed here.
    EXPECT_LE(lastFrame().pixels, 30 * 30) << "the stroke, a texel and a pixel round";
    EXPECT_PIXEL_NEAR(screenPixel(600, 800), (Pixel{0, 255, 0, 255}));
    // The canvas covers this pixel too, so white shows that its sprite was not redrawn as a whole.
    EXPECT_PIXEL_NEAR(screenPixel(100, 900), kWhite) << "untouched";
    // Two strokes between frames: both are drawn.
    brush->setPosition(Vec2(100, 100));
    canvas->visit(brush);
    brush->setPosition(Vec2(700, 100));
    canvas->visit(brush);
    frames(1);
    EXPECT_PIXEL_NEAR(screenPixel(100, 100), (Pixel{0, 255, 0, 255}));
    EXPECT_PIXEL_NEAR(screenPixel(700, 100), (Pixel{0, 255, 0, 255}));
    brush->release();
}

// changedSince returns true when the box it fills in accounts for the changes since the stamp. It
// returns false when they cannot be bounded, and the caller then has to treat the whole texture as
// changed.
TEST_F(TextureChangesTest, ChangesInPartAddUpUntilAWholeChangeOrTooManyHideThem) {
    engine::Texture2D* texture = scenetest::solidTexture(64, 64);
    int x0, y0, x1, y1;
    const unsigned long long start = texture->getContentStamp();
    // True together with an empty box means that nothing changed, which is a different answer from
    // false.
    EXPECT_TRUE(texture->changedSince(start, x0, y0, x1, y1));
    EXPECT_EQ(x1 - x0, 0) << "nothing changed";
    texture->markContentsChanged(10, 10, 20, 20);
    texture->markContentsChanged(30, 5, 40, 15);
    ASSERT_TRUE(texture->changedSince(start, x0, y0, x1, y1));
    // The box is the union of both changes: the smaller of 10 and 30, the smaller of 10 and 5, the
    // larger of 20 and 40, the larger of 20 and 15.
    EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{10, 5, 40, 20}));
    const unsigned long long middle = texture->getContentStamp();
    texture->markContentsChanged(0, 0, 4, 4);
    // Asked from the later stamp, the two earlier changes no longer count, and the box is that of
    // the third alone.
    ASSERT_TRUE(texture->changedSince(middle, x0, y0, x1, y1));
    EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{0, 0, 4, 4}));
    EXPECT_FALSE(texture->changedSince(middle + 1000, x0, y0, x1, y1)) << "a stamp it never had";
    // Together with the 0 to 4 box this makes 21 changes since middle, more than the texture
    // remembers. Part of that history is gone, so a box built from the rest would be too small.
    for (int i = 0; i < 20; ++i) texture->markContentsChanged(i, i, i + 1, i + 1);
    EXPECT_FALSE(texture->changedSince(middle, x0, y0, x1, y1)) << "older than what is kept";
    // The stamp is taken after the long run of changes, so the lost history cannot be the cause of
    // the false below.
    const unsigned long long late = texture->getContentStamp();
    texture->markContentsChanged();
    EXPECT_FALSE(texture->changedSince(late, x0, y0, x1, y1)) << "a whole change";
    engine::AutoreleasePool::drain();
}

TEST_F(ScreenDamageTest, AScreenWhoseContentsAreNotKnownIsDrawnWhole) {
    struct Case {
        const char* what;
        // Run between two frames to make the screen's contents uncertain. It receives the fixture
        // by reference because a function pointer cannot capture it.
        void (*before)(ScreenDamageTest&);
    } cases[] = {
        {"a frame that was not rasterised",
         [](ScreenDamageTest& t) {
             t.renderer().setScreenDrawing(false);
             t.frames(1);
             t.renderer().setScreenDrawing(true);
         }},
        {"contents forgotten (a re-created surface)",
         [](ScreenDamageTest& t) { t.renderer().forgetScreenContents(); }},
        {"a renderer set up again", [](ScreenDamageTest& t) { t.director().reinitGL(); }},
        {"drawing on the screen outside a frame",
         [](ScreenDamageTest& t) {
             engine::Renderer& r = t.renderer();
             r.beginTarget(r.getScreenFramebuffer(), gltest::kFrameWidth, gltest::kFrameHeight,
                           engine::Size(768, 1024));
             r.clear(1, 1, 1, 1);
             r.endTarget();
         }},
        {"a screen that keeps no contents",
         [](ScreenDamageTest& t) { t.renderer().setScreenContentAge(0); }},
        {"full redraws",
         [](ScreenDamageTest& t) { t.renderer().setRedraw(engine::Renderer::Redraw::Full); }},
    };
    // The mover's one pixel step would normally damage a small patch round it. The pixel at (600,
    // 900) is far from that patch and was spoiled to white, so finding blue there shows that the
    // frame covered the whole screen.
    for (const Case& c : cases) {
        frames(1);
        c.before(*this);
        spoilScreen();
        mover->setPositionX(mover->getPositionX() + 1);
        frames(1);
        EXPECT_TRUE(lastFrame().whole) << c.what;
        EXPECT_PIXEL_NEAR(screenPixel(600, 900), kBlue) << c.what;
        // The last two rows change settings that stay in force. Age 1 means the buffer still holds
        // the previous frame, which is what partial redraws in the other rows depend on.
        renderer().setScreenContentAge(1);
        renderer().setRedraw(engine::Renderer::Redraw::Changed);
    }
}

TEST_F(ScreenDamageTest, ABufferTwoFramesOldRedrawsTheLastFramesChangesToo) {
    // The buffer about to be drawn holds the frame before last, so a redraw has to cover this
    // frame's damage and that of the frame before it.
    renderer().setScreenContentAge(2);
    mover->setPosition(Vec2(300, 500));
    frames(1);  // with the first frame's changes: whole
    mover->setPosition(Vec2(310, 500));
    frames(1);
    // If this frame were still whole, the pixel count at the end would say nothing about how the
    // damage of two frames is joined.
    ASSERT_FALSE(lastFrame().whole);
    engine::Sprite* dot = sprite(10, 10, 0, 255, 0);
    dot->setPosition(Vec2(700, 50));
    layer->addChild(dot);
    frames(1);
    EXPECT_FALSE(lastFrame().whole);
    // The dot is 10 x 10 and cannot reach 1936 pixels, even with rounding. The mover's step from
    // 300 to 310 covers 50 x 40 = 2000, so the limit is passed only if the previous frame's damage
    // is included.
    EXPECT_GT(lastFrame().pixels, 44 * 44) << "the dot and the last frame's mover";
}

// A picture that shows a 20 x 20 red square in the middle of 200 x 200 transparent pixels.
engine::Texture2D* squareInMargin() {
    // Starts fully transparent, with colour zero as well as alpha, so the margin is also valid as
    // premultiplied colour.
    std::vector<unsigned char> pixels(200 * 200 * 4, 0);
    for (int y = 90; y < 110; ++y) {
        for (int x = 90; x < 110; ++x) {
            // Four bytes a pixel, row by row: x = 90, y = 90 starts at byte (90 x 200 + 90) x 4 =
            // 72360.
            unsigned char* p = &pixels[(static_cast<size_t>(y) * 200 + x) * 4];
            p[0] = p[3] = 255;
        }
    }
    return engine::Texture2D::createWithPixels(pixels.data(), 200, 200);
}

TEST_F(ScreenDamageTest, AQuadDamagesAndRedrawsOnlyWhereItsPictureShows) {
    struct Case {
        const char* what;
        // The blend decides whether the transparent margin matters. Premultiplied and additive
        // blending leave the screen as it was where colour and alpha are zero, so damage can
        // shrink to the square. GL_ONE, GL_ZERO writes those zeros, so the full quad counts. Added
        // to blue, the red square gives magenta.
        engine::BlendFunc blend;
        bool marginDrawn;  // its transparent margin writes to the screen
        Pixel square;      // its square over the blue background
    } cases[] = {
        {"blended over what is there", engine::BlendFunc::premultiplied(), false, kRed},
        {"added to what is there", {GL_ONE, GL_ONE}, false, {255, 0, 255, 255}},
        {"replacing what is there", {GL_ONE, GL_ZERO}, true, kRed},
    };
    for (const Case& c : cases) {
        engine::Sprite* picture = engine::Sprite::createWithTexture(squareInMargin());
        picture->setBlendFunc(c.blend);
        picture->setPosition(Vec2(400, 400));
        // The picture is turned before and after the move, so the visible part has to be worked
        // out through the sprite's rotation and not just as an upright box.
        picture->setRotation(10);
        layer->addChild(picture);
        frames(1);
        spoilScreen();
        picture->setPosition(Vec2(420, 600));
        picture->setRotation(-15);
        frames(1);
        ASSERT_FALSE(lastFrame().whole) << c.what;
        EXPECT_PIXEL_NEAR(screenPixel(420, 600), c.square) << c.what;
        EXPECT_PIXEL_NEAR(screenPixel(400, 400), kBlue) << c.what << ": its old place";
        // 60 points from its centre: inside its corners, outside its red square.
        if (c.marginDrawn) {
            // The pixel is 60 across and 40 down or up from the centre, about 72 points away. A
            // 200 x 200 quad contains that distance at whatever angle, and the red square reaches
            // about 14. Zero in all four channels is the margin itself, written over the white.
            EXPECT_PIXEL_NEAR(screenPixel(360, 640), (Pixel{0, 0, 0, 0})) << c.what;
        } else {
            // Turned by 10 and 15 degrees, the 20 point square needs boxes of about 23 and 25
            // points, near 1200 pixels for both places before rounding. The limit of 3200 leaves
            // room for that but not for a 200 x 200 quad.
            EXPECT_LT(lastFrame().pixels, 2 * 40 * 40) << c.what;
            EXPECT_PIXEL_NEAR(screenPixel(360, 640), kWhite) << c.what << ": left alone";
            EXPECT_PIXEL_NEAR(screenPixel(360, 440), kWhite) << c.what << ": left alone";
        }
        layer->removeChild(picture);
        // Lets the removal be drawn, so the next row begins on a plain blue background.
        frames(1);
    }
}

TEST_F(ScreenDamageTest, DrawCallsAndQuadsAreCountedAlikeInBothModes) {
    mover->setPosition(Vec2(200, 200));
    frames(1);
    // Taken after a frame that redrew only part of the screen. The full redraw below must give the
    // same numbers, so the counts describe the scene and not the damaged area.
    const int calls = renderer().getDrawCalls(), quads = renderer().getQuadCount();
    renderer().setRedraw(engine::Renderer::Redraw::Full);
    mover->setPosition(Vec2(210, 200));
    frames(1);
    EXPECT_EQ(renderer().getDrawCalls(), calls);
    EXPECT_EQ(renderer().getQuadCount(), quads);
}

}  // namespace
