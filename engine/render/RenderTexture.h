// An offscreen RGBA picture on a GL framebuffer, shown through its own sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class Format { PNG, JPEG };

    // A w x h picture (pixels), one point a pixel. Starts transparent black. Null (and a log
    // line) for an empty size.
    //
    // While drawing into it, the point p of the parent's space lands on pixel
    // p - (centre - (w, h) / 2), where centre is the point of the parent's space at which its
    // sprite's centre stands (the node's position, unless the sprite was moved). So the texture
    // captures the w x h rectangle around its sprite, and its sprite shows each stroke where it
    // was drawn; a window-sized one at the window centre captures the window.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    const char* getTypeName() const override { return "RenderTexture"; }

    // Begin keeps the contents. Between begin and end, visit(node) draws the node and its
    // children into the texture with the node's own transform in its parent: the transforms of
    // its ancestors are not applied (a brush in a scaled layer, drawn into a texture shown in the
    // same layer, gets the layer's scale once, when the texture's sprite is drawn). Visiting
    // a scene draws it with its own transform (its banner squeeze). Visiting outside begin and end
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
    // The blend function of the sprite that shows the texture.
    void setBlendFunc(BlendFunc blend);
    BlendFunc getBlendFunc() const;
    Texture2D* getTexture() const { return texture_; }

    // Reads the pixels back (straight RGBA, top row first). Pixels whose alpha is 0 keep the
    // colours the texture holds there.
    bool readPixels(std::vector<unsigned char>& rgba) const;
    // The same as the texture holds them: premultiplied (or whatever the blending left).
    bool readRawPixels(std::vector<unsigned char>& rgba) const;
    // Saves into the writable folder; traces "file NAME FORMAT WxH". False (and a log line) on
    // failure; names that are absolute or climb out of the folder are refused.
    bool saveToFile(const std::string& name, Format format);
    // Removes from the writable folder the temporaries of saves that never finished (the
    // process was killed while writing), one log line each; the pictures themselves stay as
    // the last whole save left them. Called at launch, once the folder is known.
    static void removeUnfinishedSaves();

    // A lost context takes the picture with it and nothing can be read back afterwards; a
    // copy is kept only on request, while the context still lives (a host calls
    // keepAllContents when the app goes to the background). Reading back after every end
    // would stall each brush stroke.
    void keepContents();
    // After a lost context: a new framebuffer and texture, holding the kept contents if
    // keepContents ran before the loss, transparent black otherwise.
    void recreateGL();
    // After a re-created surface on a context that lived on: a new texture and framebuffer
    // holding the picture it has, copied by GL, in place of the old ones, which are deleted.
    void remakeGL();
    // Every live render texture (Director::reinitGL calls recreateAllGL after a lost context
    // and remakeAllGL after a re-created surface on a context that lived on).
    static void keepAllContents();
    static void recreateAllGL();
    static void remakeAllGL();

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);
    // Its sprite's blend, as "blend":[src,dst].
    void appendDumpFields(std::string& out) const override;

private:
    bool createFramebuffer();
    // A framebuffer drawing into the texture's GL texture as it stands.
    bool attachFramebuffer();
    bool ensureFramebuffer();
    void deleteFramebuffer();
    // The rectangle of the parent's space that the texture captures.
    Rect capturedRect() const;

    int width_ = 0, height_ = 0;
    unsigned int fbo_ = 0;
    unsigned int fboGeneration_ = 0;
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    bool begun_ = false;
};

}  // namespace engine
