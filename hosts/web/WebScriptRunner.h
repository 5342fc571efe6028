// Carries out a runner script (the headless runner's language, read by hosts/headless/Script)
// on the web page, a piece at a time: the browser must get control back between animation
// frames, so the script advances for a slice of wall time on each one and keeps its place.
// Commands mean what they mean to velmora-headless, so one script checks both hosts.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/headless/Script.h"
#include "hosts/shared/HostApp.h"
#include "hosts/web/WebHost.h"

namespace hosts {

class WebScriptRunner {
public:
    WebScriptRunner(WebHost& host, HostApp& app, std::vector<ScriptCommand> commands);
    // Every frame reaches the canvas again.
    ~WebScriptRunner();
    WebScriptRunner(const WebScriptRunner&) = delete;
    WebScriptRunner& operator=(const WebScriptRunner&) = delete;

    // Runs commands until the script ends or `seconds` of wall time have passed, stopping only
    // between frames. True once the last command has run.
    bool advance(double seconds);
    bool finished() const { return index_ >= commands_.size(); }

private:
    // One piece of the current command (a frame, with what goes with it); true when the
    // command is complete.
    bool step(const ScriptCommand& command);
    // One frame. The canvas is drawn on when a shot reads it (the command's last frame before
    // a shot), at the script's end, and every few frames to show the way.
    void frame(bool endsCommand);
    void runInstant(const ScriptCommand& command);
    engine::Vec2 toView(float x, float y) const;
    void touch(ScriptCommand::Kind phase, int id, float x, float y);
    void callNative(const ScriptCommand& command);

    WebHost& host_;
    HostApp& app_;
    std::vector<ScriptCommand> commands_;
    size_t index_ = 0;
    long long done_ = 0;  // pieces of the current command already run
    std::vector<bool> shotAfter_;  // per command: a shot reads its last frame
    long long framesRun_ = 0;
};

}  // namespace hosts
