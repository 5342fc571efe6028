#include "hosts/web/WebScriptRunner.h"

#include <emscripten/emscripten.h>

#include "GameState.h"
#include "engine/base/Trace.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hosts/web/PageBridge.h"
#include "jni/NativeEntries.h"

namespace hosts {
namespace {

// The design area the script's coordinates are given in.
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// The first finger (down, move, up, cancel, tap, drag) and the second (down2, move2, up2).
constexpr int kTouchId = 0;
constexpr int kSecondTouchId = 1;
// While a script plays, one frame in this many reaches the canvas, so that the page shows
// where the script is; the others are updated and batched but not rasterised.
constexpr long long kShownFrameEvery = 6;

bool runsFrames(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            return command.frames > 0;
        case Kind::Tap:
        case Kind::Drag:
            return true;
        default:
            return false;
    }
}

}  // namespace

WebScriptRunner::WebScriptRunner(WebHost& host, HostApp& app, std::vector<ScriptCommand> commands)
    : host_(host), app_(app), commands_(std::move(commands)), shotAfter_(commands_.size(), false) {
    // A command is followed by a shot when one comes before any other frame runs.
    bool shotAhead = false;
    for (size_t i = commands_.size(); i-- > 0;) {
        shotAfter_[i] = shotAhead;
        if (commands_[i].kind == ScriptCommand::Kind::Shot)
            shotAhead = true;
        else if (runsFrames(commands_[i]))
            shotAhead = false;
    }
}

WebScriptRunner::~WebScriptRunner() {
    engine::Director::getInstance().getRenderer().setScreenDrawing(true);
}

void WebScriptRunner::frame(bool endsCommand) {
    const bool read = endsCommand && (shotAfter_[index_] || index_ + 1 == commands_.size());
    engine::Director::getInstance().getRenderer().setScreenDrawing(
        read || ++framesRun_ % kShownFrameEvery == 0);
    app_.frame();
}

bool WebScriptRunner::advance(double seconds) {
    const double end = emscripten_get_now() + seconds * 1000.0;
    while (index_ < commands_.size()) {
        if (step(commands_[index_])) {
            ++index_;
            done_ = 0;
        }
        if (emscripten_get_now() >= end)
            break;
    }
    return finished();
}

bool WebScriptRunner::step(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            if (done_ >= command.frames)
                return true;
            frame(done_ + 1 == command.frames);
            return ++done_ >= command.frames;
        case Kind::Tap:
            touch(Kind::Down, kTouchId, command.x1, command.y1);
            frame(true);
            touch(Kind::Up, kTouchId, command.x1, command.y1);
            return true;
        case Kind::Drag: {
            // Moves one frame apart, the last on the end point; the finger rests there one
            // frame before it lifts.
            if (done_ == 0) {
                touch(Kind::Down, kTouchId, command.x1, command.y1);
                ++done_;
                return false;
            }
            frame(done_ > command.frames);
            if (done_ <= command.frames) {
                const double f = static_cast<double>(done_) / static_cast<double>(command.frames);
                touch(Kind::Move, kTouchId,
                      static_cast<float>(command.x1 + (command.x2 - command.x1) * f),
                      static_cast<float>(command.y1 + (command.y2 - command.y1) * f));
                ++done_;
                return false;
            }
            touch(Kind::Up, kTouchId, command.x2, command.y2);
            return true;
        }
        default:
            runInstant(command);
            return true;
    }
}

void WebScriptRunner::runInstant(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
            touch(command.kind, kTouchId, command.x1, command.y1);
            break;
        case Kind::Down2:
            touch(Kind::Down, kSecondTouchId, command.x1, command.y1);
            break;
        case Kind::Move2:
            touch(Kind::Move, kSecondTouchId, command.x1, command.y1);
            break;
        case Kind::Up2:
            touch(Kind::Up, kSecondTouchId, command.x1, command.y1);
            break;
        case Kind::Back:
            native::keyBack();
            break;
        case Kind::Background:
            native::onPause();
            break;
        case Kind::Foreground:
            native::onResume();
            break;
        case Kind::Surface:
            host_.resize({command.width, command.height});
            page::canvasResized();
            app_.surfaceRecreated();
            break;
        case Kind::Native:
            callNative(command);
            break;
        case Kind::Shot:
            page::saveShot(command.text);
            break;
        case Kind::Dump: {
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            engine::trace("dump", scene ? scene->dumpJson() : std::string("null"));
            break;
        }
        case Kind::State:
            engine::trace("state", gameStateJson());
            break;
        case Kind::Settings:
            engine::trace("settings", engine::SettingsStore::getInstance().toJson());
            break;
        default:
            page::reportScriptProblem(command.line, "this command is not run on the page");
            break;
    }
}

engine::Vec2 WebScriptRunner::toView(float x, float y) const {
    const FrameSize frame = host_.frameSize();
    return {x * static_cast<float>(frame.width) / kDesignWidth,
            (kDesignHeight - y) * static_cast<float>(frame.height) / kDesignHeight};
}

void WebScriptRunner::touch(ScriptCommand::Kind phase, int id, float x, float y) {
    const engine::Vec2 view = toView(x, y);
    switch (phase) {
        case ScriptCommand::Kind::Down:
            native::touchesBegin(id, view.x, view.y);
            break;
        case ScriptCommand::Kind::Move:
            native::touchesMove(id, view.x, view.y);
            break;
        case ScriptCommand::Kind::Cancel:
            native::touchesCancel(id, view.x, view.y);
            break;
        default:
            native::touchesEnd(id, view.x, view.y);
            break;
    }
}

void WebScriptRunner::callNative(const ScriptCommand& command) {
    switch (command.entry) {
        case NativeEntry::ScaleMyView:
            native::scaleMyView(command.text);
            break;
        case NativeEntry::SaveShareCallback:
            native::saveShareCallback();
            break;
        case NativeEntry::IsAdColonyAdAvailable:
            native::isAdColonyAdAvailable();
            break;
        case NativeEntry::AdColonyVideoShown:
            native::adColonyVideoShown();
            break;
    }
}

}  // namespace hosts
