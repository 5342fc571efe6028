#include "engine/testing/ResetForTests.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/MessageBox.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/bridge/JniHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/GLStateCache.h"
#include "engine/scene/Director.h"

namespace engine {

void resetForTests() {
    // The director goes first: its scenes' exits and destructors may still post
    // notifications, play sounds or trace, and what they leave is cleared below.
    Director::destroyInstance();
    AutoreleasePool::drain();

    NotificationCenter::getInstance() = NotificationCenter();
    AudioEngine::getInstance().reset();
    SimulatedShell::getInstance().reset();
    JniHelper::setJavaVM(nullptr);
    SettingsStore::getInstance() = SettingsStore();
    FileUtils::getInstance() = FileUtils();
    // A new process draws as if seeded with 1 (the C library's default seed too).
    seedRandom(1);
    glstate::invalidate();

    setMessageBoxPresenter(nullptr);
    setTraceSink(nullptr);
}

}  // namespace engine
