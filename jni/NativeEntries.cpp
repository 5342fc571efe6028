#include "jni/NativeEntries.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Trace.h"
#include "engine/bridge/JniHelper.h"
#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "frame/AppLifecycle.h"
#include "frame/SceneReplacement.h"
#include "shared/GameState.h"

namespace native {
namespace {

constexpr const char* kShellActivityClass = "org/gameshell/lib/ShellActivity";
constexpr const char* kComeToForeground = "event_come_to_foreground";
// The largest drawing surface a shell may hand over, a side; GL limits are smaller.
constexpr int kMaxSurfaceSide = 16384;
// The JVM test reads the trace from this file (audio, store and bridge lines).
constexpr const char* kTraceFileVariable = "VELMORA_TRACE_FILE";

// The one lifecycle handler of the process.
std::unique_ptr<AppLifecycle> application;

void showMessageBoxInShell(const std::string& text, const std::string& title) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kShellActivityClass, "showMessageBox",
                                                "(Ljava/lang/String;Ljava/lang/String;)V")) {
        return;
    }
    engine::JniHelper::callStaticMethodWithStrings(info, {title, text});
    engine::JniHelper::releaseMethodInfo(info);
}

// Appends "CHANNEL TEXT" lines, flushed one by one so that a reader sees every line even
// when the JVM ends without unloading the library.
void installTraceFile(const char* path) {
    FILE* file = std::fopen(path, "a");
    if (!file) {
        engine::log("Cannot open the trace file %s", path);
        return;
    }
    engine::setTraceSink([file](const char* channel, const std::string& text) {
        std::fprintf(file, "%s %s\n", channel, engine::traceLineText(text).c_str());
        std::fflush(file);
    });
}

// Installed by a shell without a GL surface of its own (the JVM shell); none by hosts that
// made their own context.
SurfaceHook surfaceHook = nullptr;

void ensureContext(int width, int height) {
    if (surfaceHook)
        surfaceHook(width, height);
}

}  // namespace

void setSurfaceHook(SurfaceHook hook) {
    surfaceHook = hook;
}

void setPaths(const std::string& assetsDir, const std::string& writableDir) {
    engine::FileUtils::getInstance().setAssetsRoot(assetsDir);
    engine::FileUtils::getInstance().setWritablePath(writableDir);
    engine::SettingsStore::getInstance().reload();
    // A capture killed while it wrote leaves its temporary, as the store may: neither is kept.
    engine::RenderTexture::removeUnfinishedSaves();
}

jint onLoad(JavaVM* vm) {
    engine::JniHelper::setJavaVM(vm);
    if (vm) {
        engine::setMessageBoxPresenter(&showMessageBoxInShell);
        if (const char* traceFile = std::getenv(kTraceFileVariable)) {
            if (*traceFile)
                installTraceFile(traceFile);
        }
    }
    return JNI_VERSION_1_4;
}

void rendererInit(int width, int height) {
    engine::Director& director = engine::Director::getInstance();
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        // No surface has such a size: the frame keeps the one it has (768 x 1024 at first).
        const engine::Size frame = director.getOpenGLView()->getFrameSize();
        engine::log("nativeInit: surface %d x %d refused (1 to %d a side); %d x %d is kept", width,
                    height, kMaxSurfaceSide, static_cast<int>(frame.width),
                    static_cast<int>(frame.height));
        width = static_cast<int>(frame.width);
        height = static_cast<int>(frame.height);
    }
    // The engine always holds a view (a default one until a host sets its own), so "no view
    // attached yet" is told by the app: not yet launched means this is the first surface.
    if (!application || !application->hasLaunched()) {
        auto view = std::make_unique<engine::GLView>();
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director.setOpenGLView(std::move(view));
        ensureContext(width, height);
        director.getRenderer().initGL();
        if (!application)
            application = std::make_unique<AppLifecycle>();
        application->run();
        return;
    }
    // The shell re-created its surface (the GL context was lost): restore the engine's GL
    // state; the game and its globals carry on untouched.
    ensureContext(width, height);
    director.reinitGL();
    director.getOpenGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    engine::NotificationCenter::getInstance().postNotification(kComeToForeground, nullptr);
}

void rendererDrawFrame() {
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(static_cast<float>(director.getAnimationInterval()));
}

void touchesBegin(int id, float x, float y) {
    engine::Director::getInstance().handleTouchesBegin(id, x, y);
}

void touchesMove(int id, float x, float y) {
    engine::Director::getInstance().handleTouchesMove(id, x, y);
}

void touchesEnd(int id, float x, float y) {
    engine::Director::getInstance().handleTouchesEnd(id, x, y);
}

void touchesCancel(int id, float x, float y) {
    engine::Director::getInstance().handleTouchesCancel(id, x, y);
}

void keyBack() {
    engine::Director::getInstance().handleBackKey();
}

void onPause() {
    // In the background the shell may lose the GL context; keep what the render textures hold
    // so they come back with it.
    engine::RenderTexture::keepAllContents();
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

void onResume() {
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

void saveShareCallback() {
    engine::log("Sharing Done");
}

void scaleMyView(const std::string& value) {
    ScaleMyView(value.c_str());
}

void isAdColonyAdAvailable() {
    engine::messageBox("AdColony ad Available", "AdColony ad Available");
    engine::SettingsStore::getInstance().setBoolForKey(StoreKey::IsAdColonyAdAvailable, true);
    engine::SettingsStore::getInstance().flush();
}

void adColonyVideoShown() {
    engine::messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    engine::SettingsStore::getInstance().setBoolForKey(StoreKey::IsAdColonyAdAvailable, false);
    engine::SettingsStore::getInstance().flush();
}

}  // namespace native
