// Plays a checked runner script one piece at a time (a frame, with the touches that go with
// it, or one instant command), so that a host can run it to its end in one go (the headless
// runner) or a slice at a time between the browser's animation frames (the web page). What a
// line means is written here once; what differs between hosts (whether a frame is rasterised,
// how the surface is re-created, where a shot goes) is the host's ScriptStage.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/shared/Host.h"
#include "hosts/shared/HostApp.h"
#include "hosts/shared/Script.h"

namespace hosts {

// What a frame about to run will be read for.
struct FrameUse {
    // A `shot` saves this frame: the last one its command runs before the shot.
    bool readByShot = false;
    // The last frame of the script's last command.
    bool endsScript = false;
};

// The host's side of a script run.
class ScriptStage {
public:
    virtual ~ScriptStage() = default;

    // The drawing surface in pixels, which the script's design points are mapped onto.
    virtual FrameSize frameSize() const = 0;
    // Whether the frame about to run is rasterised on the screen; every frame is updated and
    // batched either way.
    virtual bool drawsFrame(const FrameUse& use) = 0;
    // The shell re-creates its surface at this size; the game hears of it afterwards.
    virtual void resizeSurface(FrameSize size) = 0;
    // Saves what is on screen now (`shot`'s file, relative to the current folder).
    virtual void saveShot(const ScriptCommand& command) = 0;
    // A frame has run; `drawn` when it was rasterised on the screen.
    virtual void frameShown(bool /*drawn*/) {}
};

class ScriptPlayer {
public:
    ScriptPlayer(ScriptStage& stage, HostApp& app, std::vector<ScriptCommand> commands);

    // Runs the next piece of the current command. True once the last command has run.
    bool step();
    bool finished() const { return index_ >= commands_.size(); }

private:
    // One piece of `command`; true when the command is complete.
    bool stepCommand(const ScriptCommand& command);
    // One frame; `endsCommand` when it is the command's last, the one a shot would see.
    void frame(bool endsCommand);
    void runInstant(const ScriptCommand& command);
    // Design points (origin bottom left) to view coordinates of the current frame.
    engine::Vec2 toView(float x, float y) const;
    void touch(ScriptCommand::Kind phase, int id, float x, float y);
    void callNative(const ScriptCommand& command);

    ScriptStage& stage_;
    HostApp& app_;
    std::vector<ScriptCommand> commands_;
    std::vector<bool> shotAfter_;  // per command: a shot reads its last frame
    size_t index_ = 0;
    long long done_ = 0;  // pieces of the current command already run
};

// For each command: whether a `shot` comes after it before any other frame runs, so the last
// frame the command runs is what that shot saves.
std::vector<bool> shotsAfterCommands(const std::vector<ScriptCommand>& commands);

// One trace line, "T CHANNEL TEXT", T in seconds with three decimals. Line breaks inside the
// text are written as \n so that every event stays on one line.
void printTraceLine(std::FILE* out, double seconds, const char* channel, const std::string& text);

}  // namespace hosts
