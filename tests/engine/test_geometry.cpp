// Placement: local transforms of sprites and of full-screen nodes, bounding boxes, world
// conversions, and the edges of rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "test_scene_support.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kTolerance = 1e-3f;

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), kTolerance) << what;
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), kTolerance) << what;
    EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), kTolerance) << what;
    EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), kTolerance) << what;
}

void expectPoint(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

class GeometryTest : public scenetest::EngineTest {};

TEST_F(GeometryTest, SpriteTurnsAndScalesAboutItsAnchor) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        float scaleX, scaleY, rotation;
        Rect box;            // in the parent's space
        Vec2 pictureCorner;  // where the picture's lower-left corner lands
    };
    // A 100 x 50 picture.
    const Case cases[] = {
        {"plain, centred anchor",
         {200, 300},
         {0.5f, 0.5f},
         1,
         1,
         0,
         {150, 275, 100, 50},
         {150, 275}},
        {"a quarter turn clockwise",
         {200, 300},
         {0.5f, 0.5f},
         1,
         1,
         90,
         {175, 250, 50, 100},
         {175, 350}},
        {"anchored at its corner, stretched",
         {10, 20},
         {0, 0},
         2,
         0.5f,
         0,
         {10, 20, 200, 25},
         {10, 20}},
        {"anchored top right", {100, 100}, {1, 1}, 1, 1, 0, {0, 50, 100, 50}, {0, 50}},
        {"mirrored by a negative scale",
         {100, 100},
         {0.5f, 0.5f},
         -1,
         1,
         0,
         {50, 75, 100, 50},
         {150, 75}},
        {"half a turn, scaled", {0, 0}, {0.5f, 0.5f}, 2, 2, 180, {-100, -50, 200, 100}, {100, 50}},
    };
    for (const Case& c : cases) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(scenetest::solidTexture(100, 50));
        sprite->setPosition(c.position);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        expectRect(sprite->getBoundingBox(), c.box, c.what);
        expectPoint(sprite->getNodeToParentTransform().apply(Vec2(0, 0)), c.pictureCorner, c.what);
    }
}

TEST_F(GeometryTest, FullScreenNodesPlaceTheirCornerButScaleAboutTheirAnchor) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY;
        Rect box;
    };
    const Case cases[] = {
        {"unscaled", {0.5f, 0.5f}, 1, 1, {0, 0, 768, 1024}},
        {"half size about the centre", {0.5f, 0.5f}, 0.5f, 0.5f, {192, 256, 384, 512}},
        // The banner squeeze pinned at the top edge: the top stays at 1024.
        {"squeezed under its top edge", {0.5f, 1.0f}, 1, 0.91f, {0, 1024 - 931.84f, 768, 931.84f}},
        {"squeezed above its bottom edge", {0.5f, 0.0f}, 1, 0.5f, {0, 0, 768, 512}},
    };
    for (const Case& c : cases) {
        engine::Layer* layer = engine::Layer::create();
        engine::Scene* scene = engine::Scene::create();
        for (engine::Node* node :
             {static_cast<engine::Node*>(layer), static_cast<engine::Node*>(scene)}) {
            EXPECT_EQ(node->getContentSize(), Size(768, 1024));
            EXPECT_EQ(node->getPosition(), Vec2(0, 0));
            node->setAnchorPoint(c.anchor);
            node->setScale(c.scaleX, c.scaleY);
            expectRect(node->getBoundingBox(), c.box,
                       std::string(c.what) + " " + node->getTypeName());
        }
    }
}

TEST_F(GeometryTest, MenuItemsSitAtOffsetsFromTheMenuWhereverTheMenuMoves) {
    engine::Texture2D* picture = scenetest::solidTexture(80, 40);
    engine::MenuItemImage* item = engine::MenuItemImage::create("", "", nullptr);
    item->getNormalImage()->setTexture(picture);
    item->setContentSize(Size(80, 40));
    item->setPosition(Vec2(100, -200));
    engine::Menu* menu = engine::Menu::createWithArray({item});
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);

    // A new menu stands at the window centre.
    EXPECT_EQ(menu->getPosition(), Vec2(384, 512));
    expectPoint(item->convertToWorldSpace(Vec2(40, 20)), Vec2(484, 312), "item centre");
    menu->setPosition(Vec2(400, 500));
    expectPoint(item->convertToWorldSpace(Vec2(40, 20)), Vec2(500, 300), "after the menu moved");
    // The scene squeezed about its top edge carries the item with it.
    scene->setAnchorPoint(Vec2(0.5f, 1.0f));
    scene->setScaleY(0.5f);
    expectPoint(item->convertToWorldSpace(Vec2(40, 20)), Vec2(500, 1024 - (1024 - 300) * 0.5f),
                "inside a squeezed scene");
}

TEST_F(GeometryTest, ConvertingToNodeSpaceAndBackReturnsThePoint) {
    engine::Node* outer = engine::Node::create();
    outer->setPosition(Vec2(120, 40));
    outer->setRotation(30);
    outer->setScale(1.5f, 0.75f);
    engine::Sprite* inner = engine::Sprite::createWithTexture(scenetest::solidTexture(64, 32));
    inner->setPosition(Vec2(-20, 300));
    inner->setRotation(-75);
    inner->setScale(-2, 3);
    inner->setAnchorPoint(Vec2(0.25f, 0.8f));
    outer->addChild(inner);

    const Vec2 points[] = {{0, 0}, {384, 512}, {-1000, 2000}, {767.5f, 0.25f}};
    for (Vec2 world : points) {
        const Vec2 local = inner->convertToNodeSpace(world);
        const Vec2 back = inner->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, world.x, 1e-2f);
        EXPECT_NEAR(back.y, world.y, 1e-2f);
    }
    // The anchor point lands on the position, in the parent's space.
    expectPoint(inner->getNodeToParentTransform().apply(Vec2(16, 25.6f)), Vec2(-20, 300), "anchor");
}

TEST_F(GeometryTest, ASpriteShrunkToNothingIsNotHitThroughItsBox) {
    engine::Sprite* button = engine::Sprite::createWithTexture(scenetest::solidTexture(40, 20));
    button->setPosition(Vec2(524, 416));
    for (const Vec2 scale : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)}) {
        button->setScale(scale.x, scale.y);
        EXPECT_FALSE(button->getBoundingBox().containsPoint(Vec2(524, 416)));
        EXPECT_FALSE(button->hitTest(Vec2(524, 416)));
    }
    button->setScale(1);
    EXPECT_TRUE(button->getBoundingBox().containsPoint(Vec2(524, 416)));
    EXPECT_TRUE(button->hitTest(Vec2(524, 416)));
}

TEST(RectTest, EdgesAndCornersCount) {
    const Rect r(10, 20, 30, 40);  // x 10..40, y 20..60
    struct PointCase {
        Vec2 p;
        bool inside;
    };
    const PointCase points[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{40, 20}, true},  {{25, 60}, true},
        {{9.99f, 30}, false}, {{25, 60.01f}, false}, {{41, 61}, false}, {{25, 40}, true},
    };
    for (const auto& c : points) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    // Without area, nothing is inside, not even the rectangle's own corner: a sprite shrunk to
    // nothing (a button that grows in from scale 0) is not hit at its position through its box.
    for (const Rect& empty : {Rect(10, 20, 0, 40), Rect(10, 20, 30, 0), Rect(10, 20, 0, 0)})
        EXPECT_FALSE(empty.containsPoint(Vec2(10, 20)));

    struct RectCase {
        Rect other;
        bool meets;
    };
    const RectCase rects[] = {
        {{40, 20, 5, 5}, true},      // touches the right edge
        {{0, 0, 10, 20}, true},      // touches the lower-left corner
        {{15, 25, 2, 2}, true},      // inside
        {{40.5f, 20, 5, 5}, false},  // a gap to the right
        {{10, 60.5f, 5, 5}, false},  // a gap above
        {{0, 0, 100, 100}, true},    // around it
    };
    for (const auto& c : rects) {
        EXPECT_EQ(r.intersectsRect(c.other), c.meets)
            << c.other.origin.x << "," << c.other.origin.y;
        EXPECT_EQ(c.other.intersectsRect(r), c.meets);
    }
}

TEST(AffineTransformTest, ProductAppliesTheRightOneFirstAndInverseUndoesIt) {
    using engine::AffineTransform;
    const AffineTransform move = AffineTransform::translation(10, 0);
    const AffineTransform turn = AffineTransform::rotation(3.14159265f / 2);  // counter-clockwise
    expectPoint((move * turn).apply(Vec2(1, 0)), Vec2(10, 1), "turn, then move");
    expectPoint((turn * move).apply(Vec2(1, 0)), Vec2(0, 11), "move, then turn");
    const AffineTransform t = move * turn * AffineTransform::scaling(2, -3);
    expectPoint(t.inverse().apply(t.apply(Vec2(7, -4))), Vec2(7, -4), "inverse");
    EXPECT_TRUE(t.isInvertible());
    // A transform that flattens the plane has no inverse: no outside point has a point of its
    // own, so what comes back lies in no rectangle (not the point itself, which would let a
    // node shrunk to nothing claim touches near the origin).
    for (const AffineTransform& flat :
         {AffineTransform::scaling(0, 1), AffineTransform::scaling(1, 0),
          AffineTransform::scaling(0, 0), move * turn * AffineTransform::scaling(2, 0)}) {
        EXPECT_FALSE(flat.isInvertible());
        const Vec2 p = flat.inverse().apply(Vec2(3, 4));
        EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
        EXPECT_FALSE(engine::Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(p));
    }
}

}  // namespace

// The one mapping between view pixels and design points that touches, scripts and recordings
// go through: corners land on corners on any frame, a point goes there and back, and a frame
// or design without area maps nothing.
TEST(DesignMappingTest, CornersAndRoundTripsOnEveryFrame) {
    const engine::Size design(768, 1024);
    const engine::Size frames[] = {
        {768, 1024}, {384, 512}, {1080, 1920}, {1536, 2048}, {600, 1024}};
    for (engine::Size frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        EXPECT_EQ(engine::viewToDesign({0, 0}, design, frame), engine::Vec2(0, 1024));
        EXPECT_EQ(engine::viewToDesign({frame.width, frame.height}, design, frame),
                  engine::Vec2(768, 0));
        EXPECT_EQ(engine::designToView({0, 1024}, design, frame), engine::Vec2(0, 0));
        EXPECT_EQ(engine::designToView({768, 0}, design, frame),
                  engine::Vec2(frame.width, frame.height));
        const engine::Vec2 point(398, 177);
        const engine::Vec2 back =
            engine::viewToDesign(engine::designToView(point, design, frame), design, frame);
        EXPECT_NEAR(back.x, point.x, 1e-3f);
        EXPECT_NEAR(back.y, point.y, 1e-3f);
    }
    EXPECT_EQ(engine::viewToDesign({5, 6}, design, engine::Size(0, 1024)), engine::Vec2(5, 6));
    EXPECT_EQ(engine::designToView({5, 6}, engine::Size(768, 0), design), engine::Vec2(5, 6));
}
