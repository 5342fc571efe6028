#include "frame/SceneReplacement.h"

#include <climits>
#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shared/GameState.h"
#include "shared/demoClass.h"

namespace {

// Tags the running squeeze so that a new value replaces it instead of fighting it.
constexpr int kSqueezeActionTag = 0x5ca1e;
constexpr float kSqueezeSeconds = 0.5f;
// The squeeze values the shell can mean: about the percentage of the screen's height the game
// keeps (89 leaves room for a banner). Below -1 the scale would reach 0 or turn the scene upside
// down, for this and every later scene (the ratio is stored); far above 100 the scene would
// stand ten screens tall.
constexpr int kMinSqueezeValue = -1;
constexpr int kMaxSqueezeValue = 1000;
// The stored ratio a new scene may take: what a squeeze value above can have stored.
constexpr float kMinStoredRatio = 0.005f;
constexpr float kMaxStoredRatio = 10.02f;

}  // namespace

void installSceneReplacementRule() {
    engine::Director::getInstance().setSceneRule(&applySceneReplacementRule);
}

void applySceneReplacementRule(engine::Scene* outgoing, engine::Scene* incoming) {
    if (outgoing) {
        outgoing->stopAllActions();
        outgoing->setScaleY(1.0f);
    }
    if (incoming) {
        float ratio = engine::SettingsStore::getInstance().getFloatForKey(StoreKey::ScaleRatio);
        if (!(ratio >= kMinStoredRatio && ratio <= kMaxStoredRatio)) {
            // A damaged store: NaN, 0 or a wild number would hide or flip every scene.
            engine::log("%s %g is not a usable scale; the scene keeps 1", StoreKey::ScaleRatio,
                        static_cast<double>(ratio));
            ratio = 1.0f;
        }
        incoming->setScaleY(ratio);
    }
}

int parseLeadingInt(const char* text) {
    if (!text)
        return 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void ScaleMyView(const char* value) {
    const int n = parseLeadingInt(value);
    if (n < kMinSqueezeValue || n > kMaxSqueezeValue) {
        engine::log("ScaleMyView: %d is not a squeeze value (%d to %d); the view keeps its scale",
                    n, kMinSqueezeValue, kMaxSqueezeValue);
        return;
    }
    IsScaleWithAnimation = true;
    // In double: n + 1 must not overflow int for the largest value the shell could send.
    ScalePixels = static_cast<float>(static_cast<double>(n) + 1.0);
    if (engine::Director::getInstance().getRunningScene()) {
        demoClass::ScaleMyView_Global();
    }
    engine::log("%d View Scale", n);
}

void demoClass::ScaleMyView_Global() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return;
    engine::SettingsStore& store = engine::SettingsStore::getInstance();

    float s;
    if (store.getBoolForKey(StoreKey::AdGravityBottom)) {
        // The banner sits at the bottom: pin the scene's top edge and shrink towards it.
        scene->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        s = static_cast<float>(ScalePixels / 100.0 + 0.01);
    } else {
        engine::log("Scale :e %f", ScalePixels);
        scene->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        double bottomScale = -(ScalePixels / 100.0) - 0.01;
        if (bottomScale < 0)
            bottomScale = -bottomScale;
        s = static_cast<float>(bottomScale);
    }
    engine::log("Scale : %f", s);

    // Both sides are floats: the scale a finished squeeze left on the scene is exactly the s
    // that started it, so the same value twice stores nothing.
    if (s != scene->getScaleY()) {
        scene->stopActionByTag(kSqueezeActionTag);
        engine::ScaleTo* squeeze = engine::ScaleTo::create(kSqueezeSeconds, 1.0f, s);
        squeeze->setTag(kSqueezeActionTag);
        scene->runAction(squeeze);
        store.setFloatForKey(StoreKey::ScaleRatio, s);
        store.flush();
        engine::log("Scale : %f", store.getFloatForKey(StoreKey::ScaleRatio));
    }
}
