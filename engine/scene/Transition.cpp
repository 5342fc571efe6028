/*
 * Shows the outgoing scene through a shrinking hole in a black overlay, then the incoming scene
 * through a growing one. The update method advances the clock, starts the half-way change for a
 * deferred scene, and calls finish at the end; visit derives the picture from the same clock. Both
 * scenes are held by reference, and an outgoing scene that leaves is exited and cleaned up before
 * its reference is dropped. A deferred incoming scene exists only after its maker has run, so the
 * code between the half and that moment copes with having no scene at all.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// The black ring around the hole, drawn as quads between two circles.
constexpr int kRingSegments = 64;

// Holds one point more than there are segments: the last repeats the first, up to rounding, so
// drawing can use i + 1 without wrapping round.
struct UnitCircle {
    std::array<Vec2, kRingSegments + 1> points;
    UnitCircle() {
        for (int i = 0; i <= kRingSegments; ++i) {
            const double angle = 2.0 * 3.14159265358979323846 * i / kRingSegments;
            points[i] =
                Vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        }
    }
};

// Built on the first call and shared by later ones, so the sines and cosines are worked out once.
const UnitCircle& unitCircle() {
    static const UnitCircle circle;
    return circle;
}

}  // namespace

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* incoming) {
    if (!incoming) {
        log("TransitionRoundFade: no scene to go to");
        return nullptr;
    }
    auto* transition = new TransitionRoundFade();
    transition->init();
    // A negative duration becomes 0, which visit treats as full progress instead of dividing by
    // it.
    transition->duration_ = std::max(0.0f, duration);
    transition->incoming_ = incoming;
    incoming->retain();
    transition->autorelease();
    return transition;
}

TransitionRoundFade* TransitionRoundFade::createMakingIncoming(
    float duration, std::function<Scene*()> makeIncoming) {
    if (!makeIncoming) {
        log("TransitionRoundFade: no scene to go to");
        return nullptr;
    }
    auto* transition = new TransitionRoundFade();
    transition->init();
    transition->duration_ = std::max(0.0f, duration);
    transition->makeIncoming_ = std::move(makeIncoming);
    transition->autorelease();
    return transition;
}

TransitionRoundFade::~TransitionRoundFade() {
    if (incoming_)
        incoming_->release();
    if (outgoing_)
        outgoing_->release();
}

void TransitionRoundFade::setOutgoing(Scene* outgoing) {
    if (outgoing == outgoing_)
        return;
    if (outgoing)
        outgoing->retain();
    if (outgoing_)
        outgoing_->release();
    outgoing_ = outgoing;
}

void TransitionRoundFade::onEnter() {
    Scene::onEnter();
    // The incoming scene starts now; the outgoing one keeps running under the circle.
    if (incoming_ && !incoming_->isRunning())
        incoming_->onEnter();
    scheduleUpdate();
}

void TransitionRoundFade::onExit() {
    Scene::onExit();
    // Taken off before its end (a scene replaced it): neither of its scenes stays running.
    if (outgoing_ && outgoing_->isRunning())
        outgoing_->onExit();
    if (incoming_ && incoming_->isRunning())
        incoming_->onExit();
}

void TransitionRoundFade::cleanup() {
    Scene::cleanup();
    if (outgoing_)
        outgoing_->cleanup();
    if (incoming_)
        incoming_->cleanup();
}

void TransitionRoundFade::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    // With a duration of 1 second, the outgoing scene leaves at about 0.5 and the following update
    // makes the incoming one. If one long frame passes both the half and the end, finish makes the
    // scene in that same update.
    if (makeIncoming_) {
        if (outgoingLeftAtHalf_) {
            // A frame after the outgoing scene left: its pictures have gone by now.
            makeIncoming();
        } else if (elapsed_ >= duration_ * 0.5 - kActionTimeEpsilon) {
            releaseOutgoing();
            outgoingLeftAtHalf_ = true;
            Director::getInstance().releasePictures_ = true;
        }
    }
    if (elapsed_ >= duration_ - kActionTimeEpsilon)
        finish();
}

void TransitionRoundFade::makeIncoming() {
    // The maker is taken out of the member before it is called, so a nested call finds nothing to
    // make and a maker that returns null is not tried again. The explicit null is needed because a
    // moved-from std::function has no specified state.
    std::function<Scene*()> make = std::move(makeIncoming_);
    makeIncoming_ = nullptr;
    Scene* incoming = make();
    if (!incoming) {
        log("TransitionRoundFade: no scene to go to");
        return;
    }
    incoming->retain();
    incoming_ = incoming;
    // When the transition is not running, the scene is left for its onEnter to start.
    if (isRunning() && !incoming->isRunning())
        incoming->onEnter();
}

void TransitionRoundFade::finish() {
    if (finished_)
        return;
    stopAndReleaseOutgoing();
    if (makeIncoming_)
        makeIncoming();
    // The normal replacement path, so the game's scene rule sees (transition, incoming).
    Director::getInstance().finishTransition(incoming_);
}

Scene* TransitionRoundFade::handOver() {
    stopAndReleaseOutgoing();
    // The reference held here passes to the caller. Clearing the member keeps the destructor from
    // releasing it and keeps onExit and cleanup away from a scene that now belongs elsewhere.
    Scene* incoming = incoming_;
    incoming_ = nullptr;
    return incoming;
}

void TransitionRoundFade::stopAndReleaseOutgoing() {
    finished_ = true;
    unscheduleUpdate();
    releaseOutgoing();
}

void TransitionRoundFade::releaseOutgoing() {
    if (!outgoing_)
        return;
    // The member is cleared before the scene's own code runs, so a nested call returns at once and
    // cannot release the scene twice.
    Scene* outgoing = outgoing_;
    outgoing_ = nullptr;
    if (outgoing->isRunning())
        outgoing->onExit();
    outgoing->cleanup();
    outgoing->release();
}

void TransitionRoundFade::visit(Renderer& renderer, const AffineTransform& /*parentToWorld*/,
                                bool /*parentDirty*/) {
    const double progress = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // A finished transition counts as the second half even when its clock stopped early, because
    // its outgoing scene is gone by then.
    const bool firstHalf = progress < 0.5 && !finished_;
    Scene* shown = firstHalf ? outgoing_ : incoming_;
    // Scenes are roots: they carry their own transform (the banner squeeze included).
    if (shown)
        shown->visit(renderer, AffineTransform::identity(), false);

    const Size win = Director::getInstance().getWinSize();
    const float cornerDistance = std::hypot(win.width * 0.5f, win.height * 0.5f);
    // The radius falls to 0 at the half and grows again: progress 0.25 and 0.75 both give half the
    // corner distance.
    const float hole = cornerDistance *
                       static_cast<float>(firstHalf ? 1.0 - 2.0 * progress : 2.0 * progress - 1.0);
    // A hole that reaches the corners would leave no black in the window, so the first instant and
    // the very end draw no ring.
    if (hole < cornerDistance)
        drawOverlay(renderer, std::max(0.0f, hole));
}

void TransitionRoundFade::drawOverlay(Renderer& renderer, float holeRadius) const {
    const Size win = Director::getInstance().getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // The outer circle's polygon must still cover the window's corners.
    const float outer = std::hypot(centre.x, centre.y) /
                            static_cast<float>(std::cos(3.14159265358979323846 / kRingSegments)) +
                        2.0f;
    // The ring's edges are straight, and their midpoints lie at cos(pi / 64), about 0.9988, of the
    // radius; the division above makes up for that.
    const auto& circle = unitCircle().points;
    const Color4F black{0, 0, 0, 1};
    for (int i = 0; i < kRingSegments; ++i) {
        // The corners run round the quad (inner, outer, next outer, next inner), as a fan needs.
        // At radius 0 the two inner points meet in the centre and the quads close the hole
        // completely.
        const Vec2 quad[4] = {centre + circle[i] * holeRadius, centre + circle[i] * outer,
                              centre + circle[i + 1] * outer, centre + circle[i + 1] * holeRadius};
        renderer.drawColoredFan(quad, 4, black, BlendFunc::premultiplied());
    }
}

}  // namespace engine
