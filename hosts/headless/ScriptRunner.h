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

    // Runs every command in order; false when stopped before the end. A shot that cannot be
    // saved is reported on standard error and the script goes on.
    bool run(const std::vector<ScriptCommand>& commands);

private:
    void runCommand(const ScriptCommand& command);
    void runFrames(long long count);
    // Design points (origin bottom left) to view coordinates of the current frame.
    engine::Vec2 toView(float x, float y) const;
    void touch(ScriptCommand::Kind phase, float x, float y);
    void callNative(const ScriptCommand& command);

    HeadlessHost& host_;
    HostApp& app_;
    const volatile std::sig_atomic_t& stop_;
};

// One trace line, "T CHANNEL TEXT", T in seconds with three decimals. Line breaks inside the
// text are written as \n so that every event stays on one line.
void printTraceLine(std::FILE* out, double seconds, const char* channel, const std::string& text);

}  // namespace hosts
