// Carries out a checked script on the headless host, to its end in one go: the script's lines
// are played by the shared ScriptPlayer; this is the headless host's stage for it.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "hosts/shared/HostApp.h"
#include "hosts/shared/Script.h"
#include "hosts/shared/ScriptPlayer.h"

namespace hosts {

class ScriptRunner : private ScriptStage {
public:
    // `stop` is set (by a signal handler) when the run is to end early.
    ScriptRunner(HeadlessHost& host, HostApp& app, const volatile std::sig_atomic_t& stop)
        : host_(host), app_(app), stop_(stop) {}

    // With `all`, every frame is rasterised. Without it (the default) a frame is rasterised on
    // the screen only when a `shot` will read it: the last frame before a shot. Every other
    // frame still updates, builds and batches its draws, and render textures always draw, so
    // the trace is the same either way.
    void setDrawEveryFrame(bool all) { drawEveryFrame_ = all; }
    // Writes a line for every rasterised frame to `out` (null: none): the frame's number
    // (from 1), its time as the trace prints it, and a hash of the screen's pixels read back.
    // Two runs whose lines are equal showed the same pictures.
    void setFrameHashes(std::FILE* out) { frameHashes_ = out; }

    // Runs every command in order; false when stopped before the end. A shot that cannot be
    // saved is reported on standard error and the script goes on.
    bool run(const std::vector<ScriptCommand>& commands);

private:
    FrameSize frameSize() const override { return host_.frameSize(); }
    bool drawsFrame(const FrameUse& use) override { return drawEveryFrame_ || use.readByShot; }
    void resizeSurface(FrameSize size) override { host_.resize(size); }
    void saveShot(const ScriptCommand& command) override;
    void frameShown(bool drawn) override;

    HeadlessHost& host_;
    HostApp& app_;
    const volatile std::sig_atomic_t& stop_;
    bool drawEveryFrame_ = false;
    std::FILE* frameHashes_ = nullptr;
    unsigned long long framesRun_ = 0;
};

}  // namespace hosts
