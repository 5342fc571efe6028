// velmora.wasm: the game on a web page. The page (hosts/web/page/) starts it with a command
// line like the headless runner's; it draws on the page's canvas each animation frame, takes
// the pointer and keys through the exported entries below, and talks to the page's JavaScript
// shell in place of the Java one. With --script it plays a runner script instead of the
// player, and prints the runner's trace on the console.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/base/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/shared/CommandLine.h"
#include "hosts/shared/HostApp.h"
#include "hosts/shared/SavedPicture.h"
#include "hosts/shared/Script.h"
#include "hosts/shared/SessionRecorder.h"
#include "hosts/web/PageBridge.h"
#include "hosts/web/WebHost.h"
#include "hosts/web/WebScriptRunner.h"
#include "jni/NativeEntries.h"

namespace {

constexpr int kBadInput = 2;
// A window of the browser: frames are fixed steps of 1/60 s, run as the wall clock passes.
// A screen refreshing a little early still gets its frame.
constexpr double kEarlyMilliseconds = 2.0;
// Further behind than this (a hidden tab, a debugger) the clock starts afresh.
constexpr double kMostLagMilliseconds = 250.0;
constexpr int kMostFramesPerAnimationFrame = 4;
// How long a script runs on one animation frame before the page gets control back.
constexpr double kScriptSliceSeconds = 0.05;

struct Options {
    std::string script;  // empty: the player plays
    std::string assets = "/assets";
    std::string data = "/data";
    hosts::FrameSize frame{0, 0};  // 0 x 0: the canvas as the page sized it
    unsigned int seed = 1;
    bool noJava = false;
    std::vector<std::string> missingJava;
    bool trace = false;
    std::string record;       // the player's session as a runner script; empty: not recorded
    bool redrawFull = false;  // every frame drawn whole
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    hosts::OptionReader reader(argc, argv);
    std::string value;
    while (reader.next()) {
        const std::string& option = reader.name();
        if (option == "--no-java" || option == "--trace") {
            (option == "--trace" ? options.trace : options.noJava) = true;
            continue;
        }
        if (option != "--script" && option != "--assets" && option != "--data" &&
            option != "--frame" && option != "--seed" && option != "--missing-java" &&
            option != "--record" && option != "--redraw") {
            error = "unknown option \"" + option + "\"";
            return false;
        }
        if (!reader.value(value, error))
            return false;
        if (option == "--script") {
            options.script = value;
        } else if (option == "--record") {
            options.record = value;
        } else if (option == "--assets") {
            options.assets = value;
        } else if (option == "--data") {
            options.data = value;
        } else if (option == "--frame") {
            if (!hosts::parseFrameSize(value, hosts::kMaxSurfaceSide, options.frame)) {
                error = "--frame wants WxH in pixels, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--seed") {
            if (!hosts::readSeedOption(value, options.seed, error))
                return false;
        } else if (option == "--redraw") {
            if (!hosts::readRedrawOption(value, options.redrawFull, error))
                return false;
        } else if (!hosts::readMissingJavaOption(value, options.missingJava, error)) {
            return false;
        }
    }
    return true;
}

// The page's one game: alive from main() until the page goes away.
struct Page {
    std::unique_ptr<hosts::WebHost> host;
    std::unique_ptr<hosts::HostApp> app;
    std::unique_ptr<hosts::WebScriptRunner> script;
    bool visible = true;
    double deadline = -1;
    // The player's frames so far, and what the player did between them.
    unsigned long long framesRun = 0;
    hosts::SessionRecorder recorder;
};

Page& thePage() {
    static Page page;
    return page;
}

bool playerDrives() {
    Page& page = thePage();
    return page.app && !page.script;
}

EM_BOOL animationFrame(double time, void*) {
    Page& page = thePage();
    if (page.script) {
        if (page.script->advance(kScriptSliceSeconds)) {
            page.script.reset();
            std::fflush(stdout);
            hosts::page::scriptFinished(0);
            return EM_FALSE;
        }
        return EM_TRUE;
    }
    if (!page.visible) {
        page.deadline = -1;
        return EM_TRUE;
    }
    if (page.deadline < 0)
        page.deadline = time;
    for (int n = 0; n < kMostFramesPerAnimationFrame && time + kEarlyMilliseconds >= page.deadline;
         ++n) {
        page.app->frame();
        if (++page.framesRun == 1)
            hosts::page::firstFrame();
        page.deadline += 1000.0 * engine::Director::getInstance().getAnimationInterval();
    }
    if (time - page.deadline > kMostLagMilliseconds)
        page.deadline = time;
    return EM_TRUE;
}

// What the player did, in the recording (when there is one) after the frames run so far.
void record(const std::string& line) {
    Page& page = thePage();
    page.recorder.event(page.framesRun, line);
}

// A pointer in canvas pixels as the runner's touch line: the first finger, or the second.
void recordTouch(int phase, int id, float x, float y) {
    static const char* const kFirst[] = {"down", "move", "up", "cancel"};
    // The runner has no cancel for the second finger: it lifts there.
    static const char* const kSecond[] = {"down2", "move2", "up2", "up2"};
    if (phase < 0 || phase > 3)
        return;
    Page& page = thePage();
    if (id == 0 || id == 1) {
        page.recorder.touch(page.framesRun, (id == 0 ? kFirst : kSecond)[phase], x, y,
                            page.host->frameSize());
    } else if (phase == 0) {
        record("# a finger more than the runner plays: touch " + std::to_string(id));
    }
}

}  // namespace

// ---- What the page calls: the player's finger, keys and the page's lifecycle. A script,
// while it runs, is the only finger.
extern "C" {

// `phase`: 0 began, 1 moved, 2 ended, 3 cancelled; x and y in canvas pixels, y down.
EMSCRIPTEN_KEEPALIVE void velmora_touch(int phase, int id, float x, float y) {
    if (!playerDrives())
        return;
    recordTouch(phase, id, x, y);
    switch (phase) {
        case 0:
            native::touchesBegin(id, x, y);
            break;
        case 1:
            native::touchesMove(id, x, y);
            break;
        case 2:
            native::touchesEnd(id, x, y);
            break;
        default:
            native::touchesCancel(id, x, y);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void velmora_back() {
    if (!playerDrives())
        return;
    record("back");
    native::keyBack();
}

// The page was hidden (another tab, the phone locked) or shown again.
EMSCRIPTEN_KEEPALIVE void velmora_visibility(int visible) {
    Page& page = thePage();
    if (!playerDrives() || page.visible == (visible != 0))
        return;
    page.visible = visible != 0;
    record(page.visible ? "foreground" : "background");
    if (page.visible)
        native::onResume();
    else
        native::onPause();
}

// The page gave the canvas a new drawing-buffer size.
EMSCRIPTEN_KEEPALIVE void velmora_canvas_resized() {
    if (!playerDrives())
        return;
    // Touches are recorded in design points, which no canvas size changes: the replay keeps
    // its frame.
    const hosts::FrameSize size = thePage().host->frameSize();
    record("# the canvas is now " + std::to_string(size.width) + "x" + std::to_string(size.height));
    thePage().app->surfaceResized();
}

// The shell's notices to the native side (the bridge class's natives).
EMSCRIPTEN_KEEPALIVE void velmora_share_done() {
    if (!playerDrives())
        return;
    record("native saveShareCallback");
    native::saveShareCallback();
}

// The recording so far, complete up to the frames run now: the path of the script in the
// module's file system, or "" when the session is not recorded.
EMSCRIPTEN_KEEPALIVE const char* velmora_recording() {
    Page& page = thePage();
    page.recorder.finish(page.framesRun);
    return page.recorder.path().c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        hosts::page::scriptFinished(kBadInput);
        return kBadInput;
    }

    // The whole script is read and checked before anything of it runs.
    std::vector<hosts::ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string text;
        if (!hosts::readWholeFile(options.script, text)) {
            std::fprintf(stderr, "velmora: cannot read the script %s\n", options.script.c_str());
            hosts::page::scriptFinished(kBadInput);
            return kBadInput;
        }
        if (!hosts::parseScript(text, commands, error)) {
            std::fprintf(stderr, "velmora: %s: %s\n", options.script.c_str(), error.c_str());
            hosts::page::scriptFinished(kBadInput);
            return kBadInput;
        }
        options.trace = true;
    }

    Page& page = thePage();
    page.host = hosts::WebHost::create(error);
    if (!page.host) {
        std::fprintf(stderr, "velmora: no WebGL: %s\n", error.c_str());
        hosts::page::scriptFinished(1);
        return 1;
    }
    if (options.frame.width > 0)
        page.host->resize(options.frame);

    page.app = std::make_unique<hosts::HostApp>(*page.host);
    if (!options.record.empty() && options.script.empty()) {
        hosts::RecordedLaunch recorded;
        recorded.seed = options.seed;
        recorded.noJava = options.noJava;
        recorded.missingJava = options.missingJava;
        if (!page.recorder.open(options.record, "the velmora web page", recorded,
                                page.host->frameSize()))
            std::fprintf(stderr, "velmora: cannot record the session in %s\n",
                         options.record.c_str());
    }
    hosts::LaunchSettings launch;
    launch.assetsDir = options.assets;
    launch.writableDir = options.data;
    launch.seed = options.seed;
    launch.noJava = options.noJava;
    launch.missingJava = options.missingJava;
    launch.makeAudio = [] { return std::make_unique<engine::WebAudioBackend>(); };
    const hosts::WebHost* clock = page.host.get();
    const bool trace = options.trace;
    launch.trace = [clock, trace](const char* channel, const std::string& text) {
        if (trace) {
            hosts::printTraceLine(stdout, clock->now(), channel, text);
            std::fflush(stdout);
        }
        // The store wrote its file: the page keeps the writable folder in the browser's storage.
        if (text == "flush" && std::string(channel) == "store")
            hosts::page::persistData();
        // A picture written: the page's gallery keeps it.
        hosts::SavedPicture picture;
        if (hosts::readSavedPicture(channel, text, picture))
            hosts::page::pictureSaved(picture.file);
    };
    launch.messageBoxes = [](const std::string& text, const std::string& title) {
        hosts::page::messageBox(title, text);
    };
    launch.shellCalls = [](const std::string& className, const std::string& methodName,
                           const std::vector<std::string>& args) {
        hosts::page::shellCall(className, methodName, args);
    };
    page.app->launch(std::move(launch));
    // WebGL clears the canvas's drawing buffer once the browser has shown it, so a frame that
    // changes anything is drawn whole; one that changes nothing draws nothing and the canvas
    // keeps showing the last.
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    renderer.setRedraw(options.redrawFull ? engine::Renderer::Redraw::Full
                                          : engine::Renderer::Redraw::Changed);
    renderer.setScreenContentAge(0);

    if (!options.script.empty())
        page.script =
            std::make_unique<hosts::WebScriptRunner>(*page.host, *page.app, std::move(commands));
    emscripten_request_animation_frame_loop(animationFrame, nullptr);
    // The page lives on after main returns; the runtime stays.
    return 0;
}
