#include "frame/AppLifecycle.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/data/Plist.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/Director.h"
#include "frame/SceneReplacement.h"
#include "frame/SplashActivity.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/SkeletonDataCache.h"
#include "shared/demoClass.h"

#ifndef VELMORA_TRACKING_ID
#error "VELMORA_TRACKING_ID (the analytics tracking identifier) comes from the build settings"
#endif

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;
constexpr int kLanguageColumn = 13;
constexpr const char* kLanguageTable = "MultiLanguage.plist";

void storeFloat(const char* key, float value) {
    engine::SettingsStore::getInstance().setFloatForKey(key, value);
    engine::SettingsStore::getInstance().flush();
}

void storeBool(const char* key, bool value) {
    engine::SettingsStore::getInstance().setBoolForKey(key, value);
    engine::SettingsStore::getInstance().flush();
}

void storeInt(const char* key, int value) {
    engine::SettingsStore::getInstance().setIntegerForKey(key, value);
    engine::SettingsStore::getInstance().flush();
}

}  // namespace

bool AppLifecycle::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();

    // 1. Device flags; the GL view (the shell's surface made it; a host without one gets
    // the default view).
    isIphone5 = true;
    isIphone6 = true;
    if (!director.getOpenGLView()) {
        director.setOpenGLView(std::make_unique<engine::GLView>());
    }
    installSceneReplacementRule();

    // 2. The banner squeeze starts from a full-height scene, banner at the bottom.
    storeFloat(StoreKey::ScaleRatio, 1.0f);
    storeBool(StoreKey::AdGravityBottom, true);

    // 3. Analytics.
    GoogleAnalytics::setTrackerWithTrackingId(VELMORA_TRACKING_ID);

    // 4. The fixed design area, stretched over the whole window.
    isIphone5 = true;
    director.getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight);

    // 5. Language: always the one column; a language stored earlier does not count.
    LanguageID = kLanguageColumn;
    demoClass::My_LanguageCodeIs(kLanguageColumn);

    // 6. Read every activity's layout, from the last activity to the first, and choose no
    // make-up or dress-up item yet.
    for (int i = kActivityCount - 1; i >= 0; i--) {
        if (kActivities[i].readLayoutAtLaunch)
            kActivities[i].readLayoutAtLaunch();
    }

    // 7. Layout flags and the global sprite scales.
    isIphone5 = true;
    isIphone6 = true;
    I5_Height = 88;
    myscaleX = 1.1f;
    myscaleY = 0.9f;

    // 8. The localized-string table, held for the whole process (empty without the file).
    towerPositions = engine::loadPlistDictionary(kLanguageTable);
    if (!towerPositions)
        towerPositions = std::make_shared<engine::PlistDict>();

    // 9. Volumes.
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);

    // 10. Skeleton data lives in memory only: forget what an earlier run cached.
    SkeletonDataCache::resetRegistry();

    // 11. The keys written at every launch.
    storeFloat(StoreKey::AdScaleRatio, 1.0f);
    storeFloat(StoreKey::ScaleRatio, 1.0f);
    storeBool(StoreKey::AdGravityBottom, true);
    storeInt(StoreKey::SpineIndex, 1);
    storeBool(StoreKey::IsAppOpenFirstTimeSpine, false);
    storeInt(StoreKey::SpineResetData, SkeletonDataCache::kFirstRegistryEntry);

    // 12. Frame loop.
    director.setDisplayStats(false);
    director.setAnimationInterval(engine::kFrameSeconds);

    // 13. The first scene.
    director.runWithScene(SplashActivity::scene());
    return true;
}

void AppLifecycle::applicationDidEnterBackground() {
    engine::Director::getInstance().pause();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.setEffectsVolume(0.0f);
}

void AppLifecycle::applicationWillEnterForeground() {
    engine::Director::getInstance().resume();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // The music volume is left as the switches set it; only what the background took is
    // given back.
    if (Sound_Effect == 1)
        audio.setEffectsVolume(1.0f);
    if (Sound_Music == 1)
        audio.resumeBackgroundMusic();
}
