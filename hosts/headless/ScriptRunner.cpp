#include "hosts/headless/ScriptRunner.h"

#include "GameState.h"
#include "engine/base/Trace.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "jni/NativeEntries.h"

namespace hosts {
namespace {

// The design area the script's coordinates are given in.
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// The first finger (down, move, up, cancel, tap, drag) and the second (down2, move2, up2).
constexpr int kFirstTouchId = 0;
constexpr int kSecondTouchId = 1;

// Whether a command runs at least one frame.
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

std::vector<bool> shotsAfterCommands(const std::vector<ScriptCommand>& commands) {
    std::vector<bool> shotAfter(commands.size(), false);
    bool shotAhead = false;
    for (size_t i = commands.size(); i-- > 0;) {
        shotAfter[i] = shotAhead;
        if (commands[i].kind == ScriptCommand::Kind::Shot)
            shotAhead = true;
        else if (runsFrames(commands[i]))
            shotAhead = false;
    }
    return shotAfter;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    const std::vector<bool> shotAfter = shotsAfterCommands(commands);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (stop_)
            return false;
        shotAfterCommand_ = shotAfter[i];
        runCommand(commands[i]);
    }
    return !stop_;
}

void ScriptRunner::runCommand(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            runFrames(command.frames);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
        case Kind::Down2:
        case Kind::Move2:
        case Kind::Up2:
            touch(command.kind, command.x1, command.y1);
            break;
        case Kind::Tap:
            touch(Kind::Down, command.x1, command.y1);
            runFrames(1);
            touch(Kind::Up, command.x1, command.y1);
            break;
        case Kind::Drag: {
            // Moves one frame apart, the last on the end point; the finger rests there one
            // frame before it lifts, as a tap rests between its down and its up.
            touch(Kind::Down, command.x1, command.y1);
            const double n = static_cast<double>(command.frames);
            for (long long i = 1; i <= command.frames; ++i) {
                runFrames(1, false);
                const double f = static_cast<double>(i) / n;
                touch(Kind::Move, static_cast<float>(command.x1 + (command.x2 - command.x1) * f),
                      static_cast<float>(command.y1 + (command.y2 - command.y1) * f));
            }
            runFrames(1);
            touch(Kind::Up, command.x2, command.y2);
            break;
        }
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
            app_.surfaceRecreated();
            break;
        case Kind::Native:
            callNative(command);
            break;
        case Kind::Shot:
            if (!host_.saveScreen(command.text)) {
                std::fprintf(stderr, "line %d: cannot save the screen to %s\n", command.line,
                             command.text.c_str());
            }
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
    }
}

void ScriptRunner::runFrames(long long count, bool endsCommand) {
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    for (long long i = 0; i < count && !stop_; ++i) {
        const bool read = endsCommand && i == count - 1 && shotAfterCommand_;
        renderer.setScreenDrawing(drawEveryFrame_ || read);
        app_.frame();
    }
}

engine::Vec2 ScriptRunner::toView(float x, float y) const {
    const FrameSize frame = host_.frameSize();
    return {x * static_cast<float>(frame.width) / kDesignWidth,
            (kDesignHeight - y) * static_cast<float>(frame.height) / kDesignHeight};
}

void ScriptRunner::touch(ScriptCommand::Kind phase, float x, float y) {
    const engine::Vec2 view = toView(x, y);
    using Kind = ScriptCommand::Kind;
    switch (phase) {
        case Kind::Down:
            native::touchesBegin(kFirstTouchId, view.x, view.y);
            break;
        case Kind::Move:
            native::touchesMove(kFirstTouchId, view.x, view.y);
            break;
        case Kind::Cancel:
            native::touchesCancel(kFirstTouchId, view.x, view.y);
            break;
        case Kind::Down2:
            native::touchesBegin(kSecondTouchId, view.x, view.y);
            break;
        case Kind::Move2:
            native::touchesMove(kSecondTouchId, view.x, view.y);
            break;
        case Kind::Up2:
            native::touchesEnd(kSecondTouchId, view.x, view.y);
            break;
        default:
            native::touchesEnd(kFirstTouchId, view.x, view.y);
            break;
    }
}

void ScriptRunner::callNative(const ScriptCommand& command) {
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

void printTraceLine(std::FILE* out, double seconds, const char* channel, const std::string& text) {
    const std::string line = engine::traceLineText(text);
    std::fprintf(out, "%.3f %s ", seconds, channel);
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

}  // namespace hosts
