// The round-fade transition: a circle closes to black over the outgoing scene for the first
// half and opens over the incoming scene for the second half.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionRoundFade : public Scene {
public:
    static TransitionRoundFade* create(float duration, Scene* incoming);
    ~TransitionRoundFade() override;
    const char* getTypeName() const override { return "Transition"; }
    bool isTransition() const override { return true; }
    std::string getTraceName() const override { return "Transition"; }

    Scene* getIncomingScene() const { return incoming_; }
    Scene* getOutgoingScene() const { return outgoing_; }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    TransitionRoundFade() = default;

private:
    void finish();
    float duration_ = 0;
    float elapsed_ = 0;
    Scene* incoming_ = nullptr;  // retained
    Scene* outgoing_ = nullptr;  // retained
    friend class Director;
};

}  // namespace engine
