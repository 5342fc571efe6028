/*
 * Draws one rectangle of a texture as a single tinted quad, with the node's content size kept
 * equal to that rectangle. Creation and picture changes both end in setTextureRect, which sets the
 * rectangle and the size together; draw later turns the rectangle into texture coordinates. The
 * sprite holds one reference on its current texture, taken when the texture is set and given back
 * on replacement or destruction. The node's name follows the picture, so the setters rename the
 * sprite as well.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/data/JsonWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// A sprite set from a texture is named after the picture the texture was read as (so a copy
// made from another sprite's texture carries that sprite's picture name), else after its file.
std::string pictureNameOf(const Texture2D* texture) {
    if (!texture)
        return std::string();
    if (!texture->getPictureName().empty())
        return texture->getPictureName();
    const std::string& path = texture->getSourcePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole picture, in texture pixels; nothing for no texture.
Rect wholePictureOf(const Texture2D* texture) {
    if (!texture)
        return Rect();
    return Rect(0, 0, static_cast<float>(texture->getWidth()),
                static_cast<float>(texture->getHeight()));
}

// Rounds to the nearest byte by adding 127 before the division: channel 200 at alpha 128 gives
// (25600 + 127) / 255 = 100. Alpha 255 returns the channel unchanged, and alpha 0 gives 0.
unsigned char premultiply(unsigned char channel, unsigned char alpha) {
    return static_cast<unsigned char>((channel * alpha + 127) / 255);
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (texture_)
        texture_->release();
}

Sprite* Sprite::create(const std::string& picture) {
    Sprite* sprite = createWithTexture(Director::getInstance().getTextureCache().addImage(picture));
    // Replaces the name taken from the texture with the one asked for, so a sprite whose picture
    // could not be loaded still shows which picture it wanted.
    sprite->setName(picture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, Rect(), true);
    sprite->setName(pictureNameOf(texture));
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rectInPixels, false);
    sprite->setName(pictureNameOf(texture));
    sprite->autorelease();
    return sprite;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool wholeTexture) {
    if (!Node::init())
        return false;
    if (texture)
        texture->retain();
    texture_ = texture;
    // Without a texture the rectangle is empty whatever was passed in, so the content size becomes
    // 0 x 0.
    setTextureRect(!texture || wholeTexture ? wholePictureOf(texture) : rectInPixels);
    return true;
}

void Sprite::setTexture(const std::string& picture) {
    // Frame animations come through here: name it once, without working out a name to discard.
    replacePicture(Director::getInstance().getTextureCache().addImage(picture));
    setName(picture);
}

void Sprite::setTexture(Texture2D* texture) {
    replacePicture(texture);
    setName(pictureNameOf(texture));
}

void Sprite::replacePicture(Texture2D* texture) {
    // Setting the texture already held leaves its reference count alone, but the rectangle below
    // still goes back to the whole picture.
    if (texture != texture_) {
        if (texture)
            texture->retain();
        if (texture_)
            texture_->release();
        texture_ = texture;
    }
    // The new picture's size; placement, colour and opacity stay.
    setTextureRect(wholePictureOf(texture));
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    textureRect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    // Leaves before the texture is used for the divisions below.
    if (!texture_ || size.width <= 0 || size.height <= 0)
        return;

    // Pictures are stored top row first: v = 0 is the picture's top edge.
    const float width = static_cast<float>(texture_->getWidth());
    const float height = static_cast<float>(texture_->getHeight());
    // Pixels become fractions of the texture: a region from x = 16 to x = 48 in a texture 64 wide
    // gives u from 0.25 to 0.75.
    float left = textureRect_.getMinX() / width;
    float right = textureRect_.getMaxX() / width;
    float top = textureRect_.getMinY() / height;
    float bottom = textureRect_.getMaxY() / height;
    // A flip swaps texture coordinates only; the corners, the anchor and the content size stay as
    // they are.
    if (flippedX_)
        std::swap(left, right);
    if (flippedY_)
        std::swap(top, bottom);

    const unsigned char alpha = getOpacity();
    const Color3B color = getColor();
    const unsigned char r = premultiply(color.r, alpha);
    const unsigned char g = premultiply(color.g, alpha);
    const unsigned char b = premultiply(color.b, alpha);

    auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return QuadVertex{p.x, p.y, u, v, r, g, b, alpha};
    };
    // Node space has y going up while v goes down the picture, so the corners at y = 0 take the
    // bottom coordinate.
    const Quad quad{corner(0, 0, left, bottom), corner(size.width, 0, right, bottom),
                    corner(0, size.height, left, top), corner(size.width, size.height, right, top)};
    renderer.drawQuad(texture_, quad, blend_);
}

void Sprite::appendDumpFields(std::string& out) const {
    Node::appendDumpFields(out);
    appendJsonKey(out, "blend");
    appendJsonNumbers(out, blend_.src, blend_.dst);
    appendJsonKey(out, "flipX");
    appendJsonBool(out, flippedX_);
}

}  // namespace engine
