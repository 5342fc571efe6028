// A textured quad: a picture from the texture cache, one pixel a point.
#pragma once

#include <string>

#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
public:
    // A picture that cannot be found or read gives a 0 x 0 sprite that draws nothing (the
    // texture cache logs the name once). Never null.
    static Sprite* create(const std::string& picture);
    static Sprite* createWithTexture(Texture2D* texture);
    // A part of a texture (atlas regions), in texture pixels from the top left.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~Sprite() override;
    const char* getTypeName() const override { return "Sprite"; }

    // Keeps position, scale, rotation, colour and opacity; takes the new picture's size.
    void setTexture(const std::string& picture);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rectInPixels);

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool wholeTexture);
    void appendDumpFields(std::string& out) const override;

private:
    void replacePicture(Texture2D* texture);

    Texture2D* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace engine
