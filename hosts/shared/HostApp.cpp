#include "hosts/shared/HostApp.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Random.h"
#include "engine/bridge/JniHelper.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "jni/NativeEntries.h"

namespace hosts {
namespace {

// Pictures are large blocks that come and go with rooms and with every re-created surface.
// glibc raises its mapping threshold each time such a block is freed, after which blocks of
// that size are carved from the heap, which keeps them when they are freed: a process that
// re-uploads its pictures would hold a second set for good. A fixed threshold gives every
// large block back to the system when it is freed, as a phone's allocator does.
// The web page's allocator (emscripten's) has no such threshold.
void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace

void HostApp::launch(LaunchSettings settings) {
    returnLargeBlocksWhenFreed();
    // The trace first, so that what the set-up itself reports (a damaged settings file set
    // aside) is in it.
    engine::setTraceSink(std::move(settings.trace));
    native::setPaths(settings.assetsDir, settings.writableDir);
    engine::AudioEngine::getInstance().setBackend(settings.makeAudio ? settings.makeAudio()
                                                                     : nullptr);
    engine::seedRandom(settings.seed);

    engine::SimulatedShell& shell = engine::SimulatedShell::getInstance();
    shell.reset();
    shell.setAllMissing(settings.noJava);
    for (const std::string& classDotMethod : settings.missingJava) shell.setMissing(classDotMethod);
    shell.setCallHandler(std::move(settings.shellCalls));
    engine::setMessageBoxPresenter(std::move(settings.messageBoxes));

    native::onLoad(nullptr);
    initRenderer();
}

void HostApp::frame() {
    host_.beginFrame();
    native::rendererDrawFrame();
    host_.present();
}

void HostApp::surfaceRecreated() {
    initRenderer();
}

void HostApp::surfaceResized() {
    if (engine::GLView* view = engine::Director::getInstance().getOpenGLView()) {
        const FrameSize size = host_.frameSize();
        view->setFrameSize(static_cast<float>(size.width), static_cast<float>(size.height));
    }
}

// The library draws into whatever the renderer calls the screen; the host says what that is.
void HostApp::initRenderer() {
    host_.makeCurrent();
    engine::Director::getInstance().getRenderer().setScreenFramebuffer(host_.screenFramebuffer());
    const FrameSize size = host_.frameSize();
    native::rendererInit(size.width, size.height);
}

}  // namespace hosts
