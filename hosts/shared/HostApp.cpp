#include "hosts/shared/HostApp.h"

#include <utility>

#include "engine/base/Random.h"
#include "engine/bridge/JniHelper.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "jni/NativeEntries.h"

namespace hosts {

void HostApp::launch(LaunchSettings settings) {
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
