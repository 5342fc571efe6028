/*
 * Plays the commands in pieces, with index_ as the current command and done_ as the pieces of it
 * already run. step() passes the command to stepCommand, which either runs a frame with its
 * touches or hands an instant command to runInstant. Frames go through frame(), which asks the
 * stage whether to draw, tells the renderer, runs the app's frame and reports back to the stage.
 * Touches are given in design points and converted to view coordinates just before they are sent.
 */
#include "hosts/shared/ScriptPlayer.h"

#include "engine/base/Trace.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "jni/NativeEntries.h"
#include "shared/GameState.h"

namespace hosts {
namespace {

// The first finger (down, move, up, cancel, tap, drag) and the second (down2, move2, up2).
constexpr int kFirstTouchId = 0;
constexpr int kSecondTouchId = 1;

// Whether a command runs at least one frame.
bool runsFrames(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            // "wait 0" runs nothing, so a shot after it saves the frame of an earlier command.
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
    // Walks from the last command to the first, since each answer depends on what follows. The
    // test comes before the decrement, so the unsigned index does not wrap inside the loop.
    for (size_t i = commands.size(); i-- > 0;) {
        // Stored before command i changes the flag, so it speaks only of later commands. "frames
        // 5", "back", "shot" gives true, true, false.
        shotAfter[i] = shotAhead;
        if (commands[i].kind == ScriptCommand::Kind::Shot)
            shotAhead = true;
        else if (runsFrames(commands[i]))
            shotAhead = false;
    }
    return shotAfter;
}

// shotAfter_ is built from the member commands_, as the parameter has been moved from by then.
// This relies on commands_ being declared before shotAfter_ in the class.
ScriptPlayer::ScriptPlayer(ScriptStage& stage, HostApp& app, std::vector<ScriptCommand> commands)
    : stage_(stage),
      app_(app),
      commands_(std::move(commands)),
      shotAfter_(shotsAfterCommands(commands_)) {}

bool ScriptPlayer::step() {
    // Calling this after the end does nothing and returns true again.
    if (index_ < commands_.size() && stepCommand(commands_[index_])) {
        ++index_;
        done_ = 0;
    }
    return finished();
}

void ScriptPlayer::frame(bool endsCommand) {
    FrameUse use;
    // index_ still names the running command here, because step() advances it only after
    // stepCommand returns.
    use.readByShot = endsCommand && shotAfter_[index_];
    use.endsScript = endsCommand && index_ + 1 == commands_.size();
    const bool drawn = stage_.drawsFrame(use);
    // Must be set before the app's frame runs, as it decides whether that frame is drawn on the
    // screen.
    engine::Director::getInstance().getRenderer().setScreenDrawing(drawn);
    app_.frame();
    stage_.frameShown(drawn);
}

bool ScriptPlayer::stepCommand(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            // Catches a count of zero, which completes without running a frame.
            if (done_ >= command.frames)
                return true;
            // done_ counts frames already run, so this one is number done_ + 1: with "frames 3"
            // the flag is true when done_ is 2.
            frame(done_ + 1 == command.frames);
            return ++done_ >= command.frames;
        case Kind::Tap:
            touch(Kind::Down, kFirstTouchId, command.x1, command.y1);
            // The only frame of a tap runs while the finger is down, so a shot right after the tap
            // saves the picture from before the release.
            frame(true);
            touch(Kind::Up, kFirstTouchId, command.x1, command.y1);
            return true;
        case Kind::Drag: {
            // Moves one frame apart, the last on the end point; the finger rests there one
            // frame before it lifts, as a tap rests between its down and its up.
            if (done_ == 0) {
                touch(Kind::Down, kFirstTouchId, command.x1, command.y1);
                ++done_;
                return false;
            }
            // After the down, done_ is the number of the next move. With N = 2 the steps are:
            // down; frame and move to the middle; frame and move to the end; frame and up. That
            // makes N + 1 frames, and only the last one, with done_ at 3, ends the command.
            frame(done_ > command.frames);
            if (done_ <= command.frames) {
                const double f = static_cast<double>(done_) / static_cast<double>(command.frames);
                touch(Kind::Move, kFirstTouchId,
                      static_cast<float>(command.x1 + (command.x2 - command.x1) * f),
                      static_cast<float>(command.y1 + (command.y2 - command.y1) * f));
                ++done_;
                return false;
            }
            touch(Kind::Up, kFirstTouchId, command.x2, command.y2);
            return true;
        }
        default:
            runInstant(command);
            return true;
    }
}

void ScriptPlayer::runInstant(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
            touch(command.kind, kFirstTouchId, command.x1, command.y1);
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
            // The stage resizes first because surfaceRecreated reads the host's frame size to
            // initialise the renderer.
            stage_.resizeSurface({command.width, command.height});
            app_.surfaceRecreated();
            break;
        case Kind::Native:
            callNative(command);
            break;
        case Kind::Shot:
            stage_.saveShot(command);
            break;
        case Kind::Dump: {
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            // With no running scene the text is "null", so the line is still valid JSON.
            engine::trace("dump", scene ? scene->dumpJson() : std::string("null"));
            break;
        }
        case Kind::State:
            engine::trace("state", gameStateJson());
            break;
        case Kind::Settings:
            engine::trace("settings", engine::SettingsStore::getInstance().toJson());
            break;
        default:  // the commands that run frames are stepped by stepCommand
            break;
    }
}

engine::Vec2 ScriptPlayer::toView(float x, float y) const {
    // Asked for at every touch, so points after a `surface` command are mapped onto the new size.
    const FrameSize frame = stage_.frameSize();
    return engine::designToView(
        {x, y}, engine::Director::getInstance().getWinSize(),
        {static_cast<float>(frame.width), static_cast<float>(frame.height)});
}

void ScriptPlayer::touch(ScriptCommand::Kind phase, int id, float x, float y) {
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
        // Up lands here; the callers pass no phase other than Down, Move, Up and Cancel.
        default:
            native::touchesEnd(id, view.x, view.y);
            break;
    }
}

void ScriptPlayer::callNative(const ScriptCommand& command) {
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
    // Written by length, so a NUL byte in the line would not cut it short as %s would.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

}  // namespace hosts
