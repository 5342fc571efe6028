// Carries out a checked script on the headless host: frames, touches in design points, the
// shell's lifecycle and bridge calls, and the printing commands.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/Script.h"
#include "hosts/shared/HostApp.h"

namespace hosts {

class ScriptRunner {
public:
    // `stop` is set (by a signal handler) when the run is to end early.
    ScriptRunner(HeadlessHost& host, HostApp& app, const volatile std::sig_atomic_t& stop)
        : host_(host), app_(app), stop_(stop) {}

    // With `all`, every frame is rasterised. Without it (the default) a frame is rasterised on
    // the screen only when a `shot` will read it: the last frame before a shot. Every other
    // frame still updates, builds and batches its draws, and render textures always draw, so
    // the trace is the same either way.
    void setDrawEveryFrame(bool all) { drawEveryFrame_ = all; }

    // Runs every command in order; false when stopped before the end. A shot that cannot be
    // saved is reported on standard error and the script goes on.
    bool run(const std::vector<ScriptCommand>& commands);

private:
    void runCommand(const ScriptCommand& command);
    // `endsCommand`: the last of the command's frames, the one a following shot would see.
    void runFrames(long long count, bool endsCommand = true);
    // Design points (origin bottom left) to view coordinates of the current frame.
    engine::Vec2 toView(float x, float y) const;
    void touch(ScriptCommand::Kind phase, float x, float y);
    void callNative(const ScriptCommand& command);

    HeadlessHost& host_;
    HostApp& app_;
    const volatile std::sig_atomic_t& stop_;
    bool drawEveryFrame_ = false;
    // Whether the command running now ends with a frame that a shot reads.
    bool shotAfterCommand_ = false;
};

// For each command: whether a `shot` comes after it before any other frame runs, so the last
// frame the command runs is what that shot saves.
std::vector<bool> shotsAfterCommands(const std::vector<ScriptCommand>& commands);

// One trace line, "T CHANNEL TEXT", T in seconds with three decimals. Line breaks inside the
// text are written as \n so that every event stays on one line.
void printTraceLine(std::FILE* out, double seconds, const char* channel, const std::string& text);

}  // namespace hosts
