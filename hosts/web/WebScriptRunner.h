// Carries out a runner script (the headless runner's language, read by hosts/headless/Script)
// on the web page, a piece at a time: the browser must get control back between animation
// frames, so the script advances for a slice of wall time on each one and keeps its place.
// The lines are played by the shared ScriptPlayer, so they mean what they mean to
// velmora-headless and one script checks both hosts; this is the page's stage for it.
#pragma once

#include <vector>

#include "hosts/shared/HostApp.h"
#include "hosts/shared/Script.h"
#include "hosts/shared/ScriptPlayer.h"
#include "hosts/web/WebHost.h"

namespace hosts {

class WebScriptRunner : private ScriptStage {
public:
    WebScriptRunner(WebHost& host, HostApp& app, std::vector<ScriptCommand> commands);
    // Every frame reaches the canvas again.
    ~WebScriptRunner() override;
    WebScriptRunner(const WebScriptRunner&) = delete;
    WebScriptRunner& operator=(const WebScriptRunner&) = delete;

    // Runs commands until the script ends or `seconds` of wall time have passed, stopping only
    // between frames. True once the last command has run.
    bool advance(double seconds);
    bool finished() const { return player_.finished(); }

private:
    FrameSize frameSize() const override { return host_.frameSize(); }
    // The canvas is drawn on when a shot reads the frame, at the script's end, and every few
    // frames to show the way.
    bool drawsFrame(const FrameUse& use) override;
    void resizeSurface(FrameSize size) override;
    void saveShot(const ScriptCommand& command) override;

    WebHost& host_;
    ScriptPlayer player_;
    long long framesRun_ = 0;
};

}  // namespace hosts
