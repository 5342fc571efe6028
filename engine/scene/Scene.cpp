#include "engine/scene/Scene.h"

#include "engine/scene/Layer.h"

namespace engine {

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    if (!Node::init())
        return false;
    // The banner squeeze scales the scene about its anchor; its corner stays at its position.
    coverWindow();
    return true;
}

std::string Scene::getTraceName() const {
    for (const Node* child : getChildren()) {
        if (dynamic_cast<const Layer*>(child) && !child->getName().empty())
            return child->getName();
    }
    return getName().empty() ? std::string(getTypeName()) : getName();
}

}  // namespace engine
