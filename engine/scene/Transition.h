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
    // The transition's clock (scheduled while it runs): ends it when the duration is over.
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    bool isFinished() const { return finished_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    TransitionRoundFade() = default;

private:
    void finish();
    // The director takes the transition off the screen: the outgoing scene leaves (unless it
    // already has) and the incoming scene is handed over with one reference.
    Scene* handOver();
    // The end of both ways out: the clock stops and the outgoing scene leaves (unless it
    // already has), is cleaned up and released.
    void stopAndReleaseOutgoing();
    void setOutgoing(Scene* outgoing);
    void drawOverlay(Renderer& renderer, float holeRadius) const;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
    Scene* incoming_ = nullptr;  // retained
    Scene* outgoing_ = nullptr;  // retained
    friend class Director;
};

}  // namespace engine
