// The root of what is on screen. Its content size is the window size; it turns and scales
// about its anchor (default the centre) while its position places its lower-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
    // Transitions are scenes too.
    virtual bool isTransition() const { return false; }
    // The name the "scene" trace gives: the class name of its first layer, or its own name.
    virtual std::string getTraceName() const;
};

}  // namespace engine
