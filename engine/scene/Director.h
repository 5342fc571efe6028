// The director: the one world object. It owns the frame loop, the running scene, the
// scheduler, the action manager, the touch dispatcher, the texture cache and the renderer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Touch.h"

namespace engine {

class ActionManager;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TouchDispatcher;

// The drawing view: frame size in pixels and the design resolution stretched over it.
class GLView {
public:
    // A size that is not finite and positive on both sides is refused with a log line; the
    // frame keeps its size (a minimised window, a shell's bad surface).
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    // Only exact fit exists: the design area is stretched over the whole frame.
    void setDesignResolutionSize(float width, float height) { designSize_ = Size(width, height); }
    Size getDesignResolutionSize() const { return designSize_; }

private:
    Size frameSize_{768, 1024};
    Size designSize_{768, 1024};
};

// The frame step: the game runs at 60 frames a second. Every host steps its clock by the
// director's interval (getAnimationInterval), which starts at this and which the launch sets
// again.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

class Director {
public:
    static Director& getInstance();
    // The director if one exists, else null: for destructors, which must not make one.
    static Director* getExistingInstance();
    // Tears everything down: scenes, timers, actions, textures (tests, process end).
    static void destroyInstance();

    // ---- view
    void setOpenGLView(std::unique_ptr<GLView> view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The design size (768 x 1024) whatever the frame.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Size getFrameSize() const;
    // View (frame pixels, y down) to GL (design points, y up).
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 glPoint) const;

    // ---- scenes
    // The rule the game installs: runs at every replacement (outgoing non-null) and every
    // push (outgoing null), at the moment of the call, after the director's bookkeeping.
    using SceneRule = std::function<void(Scene* outgoing, Scene* incoming)>;
    void setSceneRule(SceneRule rule) { sceneRule_ = std::move(rule); }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Takes effect on the next frame (after actions): the outgoing scene exits, its actions
    // and timers stop and it is released; the incoming scene enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool isInTransition() const;

    // ---- frame loop
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // One frame: timers and per-frame callbacks, actions, a pending scene switch, drawing
    // (when a GL context is current), then the autorelease pool drains.
    void mainLoop(float dt);
    // Seconds of frames run so far.
    double getTotalTime() const { return totalTime_; }
    unsigned long long getFrameCount() const { return frames_; }
    // Draws the running scene into the current default framebuffer.
    void drawScene();

    // ---- input from the host (view coordinates); dropped while paused or in a transition.
    void handleTouchesBegin(int id, float x, float y);
    void handleTouchesMove(int id, float x, float y);
    void handleTouchesEnd(int id, float x, float y);
    void handleTouchesCancel(int id, float x, float y);
    void handleBackKey();

    // ---- GL after a lost context: forget the state cache, reload shaders, re-create
    // textures and render textures from their sources, restore GL defaults.
    void reinitGL();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    TextureCache& getTextureCache() { return *textureCache_; }
    Renderer& getRenderer() { return *renderer_; }

private:
    Director();
    ~Director();
    void setPendingScene(Scene* scene, bool cleanupOutgoing);
    void setNextScene();
    void finishTransition(Scene* incoming);
    void releaseScenes();
    Touch* touchSlot(int id);
    int slotOf(const Touch* touch) const { return static_cast<int>(touch - touches_); }
    // The finger `id` moved to (x, y); null when no finger with that id is down.
    Touch* moveTouch(int id, float x, float y);
    // The finger `id` lifted at (x, y): `deliver` (ended or cancelled) tells the dispatcher,
    // or the dispatcher forgets the touch while input is dropped. A touch whose beginning was
    // not dispatched ends unseen.
    void liftTouch(int id, float x, float y, void (TouchDispatcher::*deliver)(Touch&));
    bool acceptsInput() const { return !paused_ && !isInTransition(); }
    // A point no screen can report (not finite, or further off the frame than any finger can
    // be) is logged with the call that brought it; false then.
    static bool isUsableTouchPoint(const char* call, int id, float x, float y);

    std::unique_ptr<GLView> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<Renderer> renderer_;
    SceneRule sceneRule_;
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    std::vector<Scene*> sceneStack_;
    double animationInterval_ = kFrameSeconds;
    bool displayStats_ = false;
    bool paused_ = false;
    double totalTime_ = 0;
    unsigned long long frames_ = 0;
    bool cleanupOutgoing_ = true;  // false when the pending scene was pushed
    // A scene was left for good: once its nodes are gone (the frame's autorelease pool is
    // drained), the pictures nothing shows any more leave the texture cache.
    bool releasePictures_ = false;  // also set by a transition whose outgoing scene left
    // Fingers down now, by slot. A touch whose beginning was dropped (pause, transition)
    // stays undispatched to its end, so no handler sees a move without a beginning.
    static constexpr int kMaxTouches = 10;
    Touch touches_[kMaxTouches];
    bool touchDown_[kMaxTouches] = {};
    bool touchDispatched_[kMaxTouches] = {};
    friend class TransitionRoundFade;
};

}  // namespace engine
