/*
 * Keeps two flags for a layer, one for touches and one for the back key, in step with the touch
 * dispatcher: a change of a flag adds the layer there or removes it. The event handlers are empty
 * here, so a subclass overrides the ones it needs. Destruction takes the layer out of both
 * registrations.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return createNode<Layer>();
}

Layer::~Layer() {
    // Asks only for an existing director, so a layer destroyed when there is none skips the
    // dispatcher.
    if (Director* director = Director::getExistingInstance()) {
        director->getTouchDispatcher().removeTouchLayer(this);
        director->getTouchDispatcher().removeKeypadLayer(this);
    }
}

bool Layer::init() {
    if (!Node::init())
        return false;
    coverWindow();
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // A repeated call stops here and does not register the layer twice.
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    if (enabled) {
        dispatcher.addTouchLayer(this);
    } else {
        dispatcher.removeTouchLayer(this);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_)
        return;
    keypadEnabled_ = enabled;
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    if (enabled) {
        dispatcher.addKeypadLayer(this);
    } else {
        dispatcher.removeKeypadLayer(this);
    }
}

void Layer::onTouchesBegan(const TouchList& /*touches*/) {}
void Layer::onTouchesMoved(const TouchList& /*touches*/) {}
void Layer::onTouchesEnded(const TouchList& /*touches*/) {}
void Layer::onTouchesCancelled(const TouchList& /*touches*/) {}
void Layer::onBackKey() {}

// Handling is kept across exit and enter; the dispatcher only serves running layers.
void Layer::onEnter() {
    Node::onEnter();
}
void Layer::onExit() {
    Node::onExit();
}

}  // namespace engine
