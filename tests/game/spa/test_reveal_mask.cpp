// The spa's reveal mask on a real headless GL context: a snapshot holds the face with the mask
// over it and is unseen; strokes and the fill erase or restore alpha only, under the brush
// only; a move of a point or less changes nothing; a clear after stamping is transparent black.
#include <vector>

#include "../test_frame_fixture.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "spa/RevealMask.h"
#include "spa/StrokeStamps.h"

namespace {

using spa::RevealMask;

struct Texel {
    int r, g, b, a;
};

// A sprite of one solid colour, w x h points, centred at p.
engine::Sprite* solid(int w, int h, engine::Vec2 p, unsigned char r, unsigned char g,
                      unsigned char b) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels(rgba.data(), w, h));
    sprite->setPosition(p);
    return sprite;
}

class RevealMaskTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
        layer_ = engine::Layer::create();
        layer_->retain();
        mask_.create(*layer_, 3, -1);
        ASSERT_NE(mask_.texture(), nullptr);
        // The face red over the whole window, the mask a green square on it.
        face_ = solid(768, 1024, {384, 512}, 255, 0, 0);
        layer_->addChild(face_, 3);
        maskPicture_ = solid(100, 100, {300, 400}, 0, 255, 0);
        maskPicture_->setVisible(false);
        layer_->addChild(maskPicture_, 3);
        mask_.snapshot(*maskPicture_, [this](RevealMask& into) { into.draw(face_); });
    }
    void TearDown() override {
        layer_->release();
        engine::AutoreleasePool::drain();
        FrameTest::TearDown();
    }

    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(mask_.texture()->readRawPixels(rgba));
        return rgba;
    }
    // x from the left, y from the bottom, in the window's points (one a pixel).
    Texel at(int x, int y) const {
        const std::vector<unsigned char> rgba = pixels();
        const size_t i = (static_cast<size_t>(1023 - y) * 768 + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    void stroke(engine::Vec2 from, engine::Vec2 to) {
        const engine::Vec2 noOffset(0, 0);
        mask_.stampStroke(spa::StrokeStamps(to, from), &noOffset);
    }

    engine::Layer* layer_ = nullptr;
    RevealMask mask_;
    engine::Sprite* face_ = nullptr;
    engine::Sprite* maskPicture_ = nullptr;
};

TEST_F(RevealMaskTest, ASnapshotHoldsTheFaceWithTheMaskOverAndIsUnseen) {
    EXPECT_EQ(mask_.texture()->getBlendFunc(), RevealMask::kUnseen);
    EXPECT_EQ(mask_.brush()->getBlendFunc(), RevealMask::kErase);
    EXPECT_FALSE(maskPicture_->isVisible());
    const Texel onMask = at(300, 400), onFace = at(600, 800);
    EXPECT_EQ(onMask.g, 255);
    EXPECT_EQ(onMask.a, 255);
    EXPECT_EQ(onFace.r, 255);
    EXPECT_EQ(onFace.a, 255);

    mask_.show();
    EXPECT_EQ(mask_.texture()->getBlendFunc(), RevealMask::kSeen);
}

TEST_F(RevealMaskTest, AStrokeErasesAndRestoresAlphaUnderTheBrushOnly) {
    mask_.takeBrush(0.4f, RevealMask::kErase);
    stroke({280, 400}, {320, 400});
    const Texel painted = at(300, 400);
    EXPECT_EQ(painted.a, 0);
    EXPECT_EQ(painted.g, 255);  // the mask's colour stays under the stroke
    EXPECT_EQ(at(300, 600).a, 255);

    mask_.takeBrush(0.75f, RevealMask::kRestore);
    stroke({280, 400}, {320, 400});
    EXPECT_EQ(at(300, 400).a, 255);
    EXPECT_EQ(at(300, 400).g, 255);
}

TEST_F(RevealMaskTest, AMoveOfAPointOrLessChangesNoPixel) {
    mask_.takeBrush(0.4f, RevealMask::kErase);
    const std::vector<unsigned char> before = pixels();
    for (const engine::Vec2 to : {engine::Vec2(300, 400), engine::Vec2(301, 400)}) {
        stroke({300, 400}, to);
        EXPECT_EQ(pixels(), before) << to.x;
    }
}

// The hand is empty after the fill: the brush keeps its place and only turns.
TEST_F(RevealMaskTest, WithoutAnOffsetTheBrushStampsWhereItStands) {
    mask_.takeBrush(0.4f, RevealMask::kErase);
    mask_.brush()->setPosition(500, 500);
    mask_.stampStroke(spa::StrokeStamps({100, 100}, {140, 100}), nullptr);
    EXPECT_EQ(mask_.brush()->getPosition(), engine::Vec2(500, 500));
    EXPECT_EQ(at(500, 500).a, 0);
    EXPECT_EQ(at(120, 100).a, 255);
}

TEST_F(RevealMaskTest, TheFillCoversTheFaceAreaAndAClearAfterItIsTransparentBlack) {
    mask_.takeBrush(0.4f, RevealMask::kErase);
    mask_.fill();
    for (const engine::Vec2 p : {engine::Vec2(191, 301), engine::Vec2(400, 500),
                                 engine::Vec2(626, 736), engine::Vec2(198, 729)}) {
        EXPECT_EQ(at(static_cast<int>(p.x), static_cast<int>(p.y)).a, 0) << p.x << "," << p.y;
    }
    EXPECT_EQ(at(60, 100).a, 255);
    EXPECT_EQ(at(700, 900).a, 255);

    // Every channel is written again once the stamps end.
    mask_.clear();
    const Texel cleared = at(600, 800);
    EXPECT_EQ(cleared.r + cleared.g + cleared.b + cleared.a, 0);
}

}  // namespace
