#include "engine/scene/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Transition.h"

namespace engine {
namespace {

Director* g_director = nullptr;

// Frames are at most a few thousand pixels; a touch this far outside one is damage, and
// handlers that square distances would overflow on it.
constexpr float kMaxTouchCoordinate = 1e6f;

}  // namespace

void GLView::setFrameSize(float width, float height) {
    // Infinity would pass the > 0 tests, so finiteness is tested as well. convertToGL divides by
    // these sides.
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) {
        log("Frame size %g x %g refused: both sides must be positive; it stays %g x %g",
            static_cast<double>(width), static_cast<double>(height),
            static_cast<double>(frameSize_.width), static_cast<double>(frameSize_.height));
        return;
    }
    frameSize_ = Size(width, height);
}

Director& Director::getInstance() {
    if (!g_director)
        g_director = new Director();
    return *g_director;
}

Director* Director::getExistingInstance() {
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director)
        return;
    // Scenes go while the director still serves their nodes' destructors.
    g_director->releaseScenes();
    // The global is cleared before the delete, so a destructor that asks getExistingInstance
    // during the teardown gets null instead of a half-destroyed director.
    Director* director = g_director;
    g_director = nullptr;
    delete director;
}

Director::Director()
    : view_(new GLView()),
      scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      touchDispatcher_(new TouchDispatcher()),
      textureCache_(new TextureCache()),
      renderer_(new Renderer()) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete;
// they are complete in this file.
Director::~Director() = default;

void Director::releaseScenes() {
    // A pending scene has not been entered from here, so dropping its reference is enough.
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (Scene* running = runningScene_) {
        // Cleared before the callbacks, so code run by onExit or cleanup finds no running scene.
        runningScene_ = nullptr;
        if (running->isRunning())
            running->onExit();
        running->cleanup();
        running->release();
    }
    // A push gave the stack its own reference and put off the clean-up; both are settled here.
    for (Scene* scene : sceneStack_) {
        scene->cleanup();
        scene->release();
    }
    sceneStack_.clear();
    // Autoreleased objects go now, while destroyInstance still keeps the director reachable.
    AutoreleasePool::drain();
}

// ---- view

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    // A null view becomes a default one, so view_ can be used without a check elsewhere.
    view_ = view ? std::move(view) : std::make_unique<GLView>();
}

Size Director::getWinSize() const {
    return view_->getDesignResolutionSize();
}

Size Director::getFrameSize() const {
    return view_->getFrameSize();
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    return viewToDesign(viewPoint, getWinSize(), getFrameSize());
}

Vec2 Director::convertToUI(Vec2 glPoint) const {
    return designToView(glPoint, getWinSize(), getFrameSize());
}

// ---- scenes

void Director::setPendingScene(Scene* scene, bool cleanupOutgoing) {
    // Retained before the old pending scene is released, so asking again for the same scene cannot
    // free it in between.
    scene->retain();
    // Two switches before a frame: the later one wins; the earlier scene never runs.
    if (nextScene_)
        nextScene_->release();
    nextScene_ = scene;
    cleanupOutgoing_ = cleanupOutgoing;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: no scene");
        return;
    }
    if (runningScene_ || nextScene_) {
        log("runWithScene: a scene already runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene: no scene");
        return;
    }
    // The stack needs a reference of its own, because setNextScene releases the one held through
    // runningScene_.
    if (runningScene_) {
        // Kept (without clean-up) under the new scene.
        runningScene_->retain();
        sceneStack_.push_back(runningScene_);
    }
    setPendingScene(scene, false);
    if (sceneRule_)
        sceneRule_(nullptr, scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: no scene");
        return;
    }
    Scene* outgoing = runningScene_;
    setPendingScene(scene, true);
    if (sceneRule_)
        sceneRule_(outgoing, scene);
}

// The end of a transition is queued like any replacement, so the scene rule runs for it too and
// setNextScene does the hand-over.
void Director::finishTransition(Scene* incoming) {
    if (incoming)
        replaceScene(incoming);
}

bool Director::isInTransition() const {
    return runningScene_ && runningScene_->isTransition();
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    Scene* outgoing = runningScene_;
    const bool cleanup = cleanupOutgoing_;
    cleanupOutgoing_ = true;

    auto* endingTransition = dynamic_cast<TransitionRoundFade*>(outgoing);
    // The scene a transition was going to: already running, handed over with one reference.
    Scene* handedOver = endingTransition ? endingTransition->handOver() : nullptr;
    bool enterIncoming = true;

    if (auto* startingTransition = dynamic_cast<TransitionRoundFade*>(incoming)) {
        // What is on screen now stays there, running, until the transition ends.
        startingTransition->setOutgoing(endingTransition ? handedOver : outgoing);
    } else if (endingTransition) {
        if (handedOver == incoming) {
            enterIncoming = false;
        } else if (handedOver) {
            handedOver->onExit();
            handedOver->cleanup();
        }
    } else if (outgoing) {
        if (outgoing->isRunning())
            outgoing->onExit();
        if (cleanup)
            outgoing->cleanup();
    }
    if (endingTransition) {
        endingTransition->onExit();
        endingTransition->cleanup();
    }

    runningScene_ = incoming;
    if (handedOver)
        handedOver->release();
    if (outgoing)
        outgoing->release();

    // While a transition starts, the outgoing scene stays on screen inside it.
    if (!dynamic_cast<TransitionRoundFade*>(incoming))
        releasePictures_ = true;
    if (enterIncoming)
        incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    trace("scene", incoming->getTraceName());
}

// ---- frame loop

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::mainLoop(float dt) {
    if (!paused_) {
        totalTime_ += dt;
        ++frames_;
        scheduler_->update(dt);
        actionManager_->update(dt);
        if (nextScene_)
            setNextScene();
    }
    if (renderer_->isInitialized())
        drawScene();
    AutoreleasePool::drain();
    if (releasePictures_) {
        releasePictures_ = false;
        textureCache_->removeUnusedTextures();
    }
}

void Director::drawScene() {
    Renderer& renderer = *renderer_;
    const Size frame = getFrameSize();
    renderer.resetStats();
    renderer.beginScreenFrame(static_cast<int>(frame.width), static_cast<int>(frame.height),
                              getWinSize());
    renderer.clear(0, 0, 0, 1);
    if (runningScene_)
        runningScene_->visit(renderer, AffineTransform::identity(), false);
    renderer.endScreenFrame();
}

// Every texture, atlas page, render texture, program and buffer is made again in place of the
// old one. When the context lived on (only the surface was re-created) the old objects still
// exist: each new texture is a copy GL makes of the old one, which is then deleted, so a
// hundred re-creations cost what one does, nothing is read again and render textures keep
// their pictures. A lost context took its objects with it: their names are only forgotten,
// pictures are uploaded again from their sources, and render textures come back with the copy
// kept when the app went to the background.
void Director::reinitGL() {
    const bool livedOn = renderer_->ownsCurrentContext();
    if (livedOn) {
        forgetGLState();
    } else {
        renderer_->invalidateGL();
    }
    renderer_->initGL();
    if (livedOn) {
        textureCache_->remakeAllTextures();
        RenderTexture::remakeAllGL();
    } else {
        textureCache_->reloadAllTextures();
        RenderTexture::recreateAllGL();
    }
}

// ---- input

Touch* Director::touchSlot(int id) {
    // A lifted finger leaves its id in the slot, so the id counts only while touchDown_ is set.
    for (int i = 0; i < kMaxTouches; ++i) {
        if (touchDown_[i] && touches_[i].id == id)
            return &touches_[i];
    }
    return nullptr;
}

bool Director::isUsableTouchPoint(const char* call, int id, float x, float y) {
    if (std::fabs(x) <= kMaxTouchCoordinate && std::fabs(y) <= kMaxTouchCoordinate)
        return true;  // also false for NaN
    log("Touch %d dropped by %s: (%g, %g) is not a point of the screen", id, call,
        static_cast<double>(x), static_cast<double>(y));
    return false;
}

void Director::handleTouchesBegin(int id, float x, float y) {
    if (!isUsableTouchPoint("touchesBegin", id, x, y))
        return;
    Touch* touch = touchSlot(id);
    if (touch) {
        // The same finger again without an end: its old touch is over.
        if (touchDispatched_[slotOf(touch)])
            touchDispatcher_->forgetTouch(*touch);
    } else {
        // Takes the first free slot. With ten fingers down an eleventh gets none, and its later
        // moves and lift find no touch and are ignored.
        for (int i = 0; i < kMaxTouches && !touch; ++i) {
            if (!touchDown_[i])
                touch = &touches_[i];
        }
        if (!touch)
            return;  // more fingers than a phone reports
    }
    const int slot = slotOf(touch);
    touch->id = id;
    touch->locationInView = touch->previousLocationInView = Vec2(x, y);
    touchDown_[slot] = true;
    // Decided once, at the beginning: a finger put down during a pause stays unseen even if the
    // game resumes before it lifts.
    touchDispatched_[slot] = acceptsInput();
    if (touchDispatched_[slot])
        touchDispatcher_->touchBegan(*touch);
}

void Director::handleTouchesMove(int id, float x, float y) {
    if (!isUsableTouchPoint("touchesMove", id, x, y))
        return;
    // The position is updated even when the move is not delivered, so the next delivered move
    // starts from the latest point.
    Touch* touch = moveTouch(id, x, y);
    if (touch && touchDispatched_[slotOf(touch)] && acceptsInput())
        touchDispatcher_->touchMoved(*touch);
}

// A finger that lifts at a point that is not one still lifts: at the last point it had.
void Director::handleTouchesEnd(int id, float x, float y) {
    if (!isUsableTouchPoint("touchesEnd", id, x, y)) {
        const Touch* touch = touchSlot(id);
        if (!touch)
            return;
        // Lifting at the last point makes the previous and current locations equal, so the lift
        // shows no movement.
        x = touch->locationInView.x;
        y = touch->locationInView.y;
    }
    liftTouch(id, x, y, &TouchDispatcher::touchEnded);
}

void Director::handleTouchesCancel(int id, float x, float y) {
    if (!isUsableTouchPoint("touchesCancel", id, x, y)) {
        const Touch* touch = touchSlot(id);
        if (!touch)
            return;
        x = touch->locationInView.x;
        y = touch->locationInView.y;
    }
    liftTouch(id, x, y, &TouchDispatcher::touchCancelled);
}

Touch* Director::moveTouch(int id, float x, float y) {
    Touch* touch = touchSlot(id);
    if (touch) {
        touch->previousLocationInView = touch->locationInView;
        touch->locationInView = Vec2(x, y);
    }
    return touch;
}

void Director::liftTouch(int id, float x, float y, void (TouchDispatcher::*deliver)(Touch&)) {
    Touch* touch = moveTouch(id, x, y);
    if (!touch)
        return;
    const int slot = slotOf(touch);
    // The slot is freed before delivery; the Touch stays readable because it lives in touches_.
    touchDown_[slot] = false;
    if (!touchDispatched_[slot])
        return;
    touchDispatched_[slot] = false;
    // A pause or transition may have begun while the finger was down. The dispatcher saw the
    // beginning, so it must still be told to drop the touch.
    if (acceptsInput()) {
        (touchDispatcher_.get()->*deliver)(*touch);
    } else {
        touchDispatcher_->forgetTouch(*touch);
    }
}

void Director::handleBackKey() {
    if (acceptsInput())
        touchDispatcher_->backKey();
}

}  // namespace engine
