// The game as a host drives it, the same way for every host: the set-up the engine needs
// before the shell's first call, the launch, frames and surface changes. Input, back key and
// lifecycle go straight to the native entries (jni/NativeEntries.h) as the shell's would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/MessageBox.h"
#include "engine/base/Trace.h"
#include "engine/bridge/JniHelper.h"
#include "hosts/shared/Host.h"

namespace hosts {

struct LaunchSettings {
    std::string assetsDir;
    std::string writableDir;
    unsigned int seed = 1;
    // Made once the trace is installed, so that what it reports is traced. Empty, or null
    // from it: the silent back end.
    std::function<std::unique_ptr<engine::AudioBackend>()> makeAudio;
    // Empty: nothing is traced.
    engine::TraceSink trace;
    // Empty: message boxes are only traced.
    engine::MessageBoxPresenter messageBoxes;
    // Without a JVM the simulated shell answers the bridge; these make some of it missing.
    bool noJava = false;
    std::vector<std::string> missingJava;  // "CLASS.METHOD"
    // Empty: the simulated shell's calls are only traced (see SimulatedShell::setCallHandler).
    engine::SimulatedShell::CallHandler shellCalls;
};

class HostApp {
public:
    explicit HostApp(Host& host) : host_(host) {}
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Everything the engine needs first, then the library load and the first renderer
    // initialisation at the host's frame size: the launch sequence runs, the first scene is
    // set. Call once.
    void launch(LaunchSettings settings);
    // One frame of the fixed frame interval, then shown.
    void frame();
    // The shell re-created its drawing surface (now of the host's frame size): a later
    // renderer initialisation, which restores graphics and leaves the game as it was.
    void surfaceRecreated();
    // The same surface changed size (a window resized): only the frame size follows.
    void surfaceResized();

private:
    // The host's surface as the screen, then a renderer initialisation at its frame size.
    void initRenderer();

    Host& host_;
};

}  // namespace hosts
