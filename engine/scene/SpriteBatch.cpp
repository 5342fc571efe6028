#include "engine/scene/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatch* SpriteBatch::create(const std::string& picture, size_t capacity) {
    auto* batch = new SpriteBatch();
    batch->init();
    batch->setName(picture);
    batch->texture_ = Director::getInstance().getTextureCache().addImage(picture);
    if (batch->texture_)
        batch->texture_->retain();
    // The capacity is only a hint for the child list.
    (void)capacity;
    batch->autorelease();
    return batch;
}

SpriteBatch::~SpriteBatch() {
    if (texture_)
        texture_->release();
}

void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_) {
        log("SpriteBatch \"%s\": only sprites of its own picture can be added; \"%s\" is not one",
            getName().c_str(), child ? child->getName().c_str() : "");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                        bool parentDirty) {
    // Its sprites follow one another with one texture and blend function: the renderer
    // batches them into one draw call.
    Node::visit(renderer, parentToWorld, parentDirty);
}

}  // namespace engine
