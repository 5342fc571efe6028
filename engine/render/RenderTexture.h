// An offscreen RGBA picture on a GL framebuffer, shown through its own sprite.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class Format { PNG, JPEG };

    // A w x h picture (pixels); a window-sized one centred on the window maps one design
    // point to one pixel. Starts transparent black.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    const char* getTypeName() const override { return "RenderTexture"; }

    // Begin keeps the contents. Between begin and end, visit(node) draws the node and its
    // children into the texture at the node's world transform.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();
    void visit(Node* node);
    // Restrict writes while drawing into it (e.g. alpha only), then re-enable all channels.
    void setColorMask(bool r, bool g, bool b, bool a);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }

    // Reads the pixels back (straight RGBA, top row first).
    bool readPixels(std::vector<unsigned char>& rgba) const;
    // Saves into the writable folder; traces "file NAME FORMAT WxH". False on failure.
    bool saveToFile(const std::string& name, Format format);

    // After a lost context: a new framebuffer and texture with the last saved contents.
    void recreateGL();

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

private:
    int width_ = 0, height_ = 0;
    unsigned int fbo_ = 0;
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    bool begun_ = false;
};

}  // namespace engine
