// A full-screen layer that can receive touches and the back key.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }

    // A layer that handles touches gets the touches no menu claimed, in the order in which
    // layers switched touches on. Takes effect at once, also while the scene runs.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // The back key goes to every layer of the running scene that handles it.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const TouchList& touches);
    virtual void onTouchesMoved(const TouchList& touches);
    virtual void onTouchesEnded(const TouchList& touches);
    virtual void onTouchesCancelled(const TouchList& touches);
    virtual void onBackKey();

    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
