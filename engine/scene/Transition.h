// The round-fade transition: a circle closes to black over the outgoing scene for the first
// half and opens over the incoming scene for the second half.
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

namespace engine {

class TransitionRoundFade : public Scene {
public:
    static TransitionRoundFade* create(float duration, Scene* incoming);
    // The incoming scene is made only once the screen is black: at the half, the outgoing
    // scene leaves and the pictures it alone showed go, and the next frame `makeIncoming`
    // makes the scene that opens, so two large scenes' pictures are never held at once. Until
    // then getIncomingScene() is null.
    static TransitionRoundFade* createMakingIncoming(float duration,
                                                     std::function<Scene*()> makeIncoming);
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
    // The outgoing scene leaves, is cleaned up and released (the clock runs on).
    void releaseOutgoing();
    // The deferred incoming scene, made and entered now (it opens at once when the transition
    // is already running).
    void makeIncoming();
    void setOutgoing(Scene* outgoing);
    void drawOverlay(Renderer& renderer, float holeRadius) const;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
    Scene* incoming_ = nullptr;             // retained
    Scene* outgoing_ = nullptr;             // retained
    std::function<Scene*()> makeIncoming_;  // until the deferred incoming scene is made
    bool outgoingLeftAtHalf_ = false;
    friend class Director;
};

}  // namespace engine
