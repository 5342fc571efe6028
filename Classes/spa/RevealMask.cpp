/*
 * Draws a picture into a window-sized texture and lets a brush sprite change it stamp by stamp.
 * create comes first, since the other methods use texture_ and brush_ unchecked. A snapshot runs
 * beginSnapshot, draw for each part, then endSnapshot; show switches the texture from kUnseen to
 * kSeen, and stampStroke and fill work on its alpha with the blend that takeBrush or setStamp
 * chose.
 */
#include "spa/RevealMask.h"

#include "engine/base/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "shared/ScreenScale.h"
#include "spa/StrokeStamps.h"

namespace spa {

namespace {

constexpr const char* kBrushPicture = "Strock_1.png";
constexpr float kStartScale = 0.75f;
// The face area a finished mask is filled over: 30 x 30 stamps, 15 apart (raw points).
constexpr float kFillLeft = 191, kFillBottom = 301, kFillStep = 15;
constexpr int kFillSteps = 30;

engine::Vec2 windowCentre() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return {win.width / 2, win.height / 2};
}

}  // namespace

void RevealMask::create(engine::Node& layer, int textureZ, int brushZ) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    texture_ =
        engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    texture_->setPosition(windowCentre());
    layer.addChild(texture_, textureZ);

    brush_ = engine::Sprite::create(kBrushPicture);
    // The spa:: prefix is needed: inside the class, plain park would find the member function,
    // which takes no arguments and hides the free one.
    spa::park(brush_, parked::stampBrushAtStart);
    brush_->setOpacity(255);
    brush_->setScale(POSM() * kStartScale);
    layer.addChild(brush_, brushZ);
}

void RevealMask::clear() {
    texture_->clear(0, 0, 0, 0);
}

// Leaves the texture open, so each call must be paired with endSnapshot, which closes it.
void RevealMask::beginSnapshot(engine::Sprite& mask) {
    texture_->getSprite()->setBlendFunc(kUnseen);
    brush_->setBlendFunc(kErase);
    mask.setVisible(true);
    texture_->beginWithClear(0, 0, 0, 0);
}

void RevealMask::draw(engine::Node* part) {
    texture_->visit(part);
}

// The mask goes in last, after all the parts, and before end closes the texture.
void RevealMask::endSnapshot(engine::Sprite& mask) {
    texture_->visit(&mask);
    texture_->end();
    mask.setVisible(false);
}

void RevealMask::takeBrush(float scale, engine::BlendFunc stamp) {
    brush_->setScale(POSM() * scale);
    brush_->setBlendFunc(stamp);
}

void RevealMask::setStamp(engine::BlendFunc stamp) {
    brush_->setBlendFunc(stamp);
}

void RevealMask::show() {
    texture_->getSprite()->setBlendFunc(kSeen);
}

// The colour mask is set once around the stamps: the same pixels as setting it per stamp, and
// the stamps stay one batch.
void RevealMask::stampStroke(const StrokeStamps& stamps, const engine::Vec2* offset) {
    texture_->begin();
    if (stamps.count() > 0) {
        // Only alpha is written, so stamps leave the colours of the snapshot alone.
        texture_->setColorMask(false, false, false, true);
        for (int i = 0; i < stamps.count(); ++i) {
            if (offset) {
                const engine::Vec2 p = stamps.at(i);
                brush_->setPosition(p.x + offset->x * POSX(), p.y + offset->y * POSY());
            }
            brush_->setRotation(static_cast<float>(engine::randomInt(360)));
            texture_->visit(brush_);
        }
        // Without this, later drawing would lose its colour channels too.
        texture_->setColorMask(true, true, true, true);
    }
    texture_->end();
}

void RevealMask::fill() {
    texture_->begin();
    texture_->setColorMask(false, false, false, true);
    for (int col = 0; col < kFillSteps; ++col) {
        for (int row = 0; row < kFillSteps; ++row) {
            // Columns run from x 191 to 191 + 15 * 29 = 626, rows from y 301 to 736. The brush
            // keeps its current scale, rotation and blend, and is left standing at the last point.
            brush_->setPosition(kFillLeft + kFillStep * col, kFillBottom + kFillStep * row);
            texture_->visit(brush_);
        }
    }
    texture_->setColorMask(true, true, true, true);
    texture_->end();
}

void RevealMask::park() {
    spa::park(texture_, parked::revealTexture);
}

void RevealMask::placeAtWindowCentre() {
    texture_->setPosition(windowCentre());
}

void RevealMask::parkBrush() {
    spa::park(brush_, parked::stampBrush);
}

}  // namespace spa
