// Sprites of one picture drawn in one draw call.
#pragma once

#include <string>

#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class SpriteBatch : public Node {
public:
    static SpriteBatch* create(const std::string& picture, size_t capacity = 29);
    ~SpriteBatch() override;
    const char* getTypeName() const override { return "SpriteBatch"; }
    Texture2D* getTexture() const { return texture_; }
    // Children must be sprites of the batch's texture; others are refused with a log line.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    SpriteBatch() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
};

}  // namespace engine
