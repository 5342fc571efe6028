// An offscreen RGBA picture on a GL framebuffer, shown through its own sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class Format { PNG, JPEG };

    // A w x h picture (pixels); a window-sized one centred on the window maps one design
    // point to one pixel. Starts transparent black. Null (and a log line) for an empty size.
    //
    // While drawing into it, the design point p lands on pixel p - (windowCentre - (w, h) / 2):
    // it captures the w x h rectangle of the design area centred on the window, wherever the
    // node itself stands. Its sprite, at the node's position, shows that picture one pixel a
    // point, so at the window centre it lies exactly over what it captured.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    const char* getTypeName() const override { return "RenderTexture"; }

    // Begin keeps the contents. Between begin and end, visit(node) draws the node and its
    // children into the texture at the node's world transform. Visiting outside begin and end
    // draws into the texture too (a begin and end of its own). Drawing needs a GL context; without
    // one these do nothing. The end re-enables every colour channel.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();
    void visit(Node* node);
    // Restrict writes while drawing into it (e.g. alpha only), then re-enable all channels.
    void setColorMask(bool r, bool g, bool b, bool a);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }

    // Reads the pixels back (straight RGBA, top row first). Pixels whose alpha is 0 keep the
    // colours the texture holds there.
    bool readPixels(std::vector<unsigned char>& rgba) const;
    // The same as the texture holds them: premultiplied (or whatever the blending left).
    bool readRawPixels(std::vector<unsigned char>& rgba) const;
    // Saves into the writable folder; traces "file NAME FORMAT WxH". False (and a log line) on
    // failure; names that are absolute or climb out of the folder are refused.
    bool saveToFile(const std::string& name, Format format);

    // A lost context takes the picture with it and nothing can be read back afterwards; a
    // copy is kept only on request, while the context still lives (a host calls
    // keepAllContents when the app goes to the background). Reading back after every end
    // would stall each brush stroke.
    void keepContents();
    // After a lost context: a new framebuffer and texture, holding the kept contents if
    // keepContents ran before the loss, transparent black otherwise.
    void recreateGL();
    // Every live render texture (Director::reinitGL calls recreateAllGL).
    static void keepAllContents();
    static void recreateAllGL();

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

private:
    bool createFramebuffer();
    bool ensureFramebuffer();
    void deleteFramebuffer();
    // The part of the design area the texture captures.
    Rect capturedDesignRect() const;

    int width_ = 0, height_ = 0;
    unsigned int fbo_ = 0;
    unsigned int fboGeneration_ = 0;
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    bool begun_ = false;
};

}  // namespace engine
