// What the game's scene benchmarks share: a scratch copy of the assets folder where a row
// puts layout files and pictures of its own, the one clean start of a row (the engine and the
// game's globals as a new process finds them, a director on the run's headless screen) with
// one scene layer running, and the steady-frame loop that counts allocations.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "engine/scene/Node.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

// CPU time of the calling thread, in seconds.
double threadCpuSeconds();

void stepFrames(int frames);

class CostMeter;
// `frames` frames left out of the row's timing (benchmark's and `meter`'s), finished before
// the timing resumes, so none of their GL work is counted in the next timed span.
void untimedFrames(benchmark::State& state, CostMeter& meter, int frames);

// A temporary folder holding a link to every file of the built assets, except the files the
// benchmark writes itself; removed again at exit.
class ScratchAssets {
public:
    ScratchAssets(const std::string& name, std::initializer_list<std::string> ownFiles);
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& file, const std::string& text) const;
    void link(const std::string& realFile, const std::string& file) const;
    // The built layout file `plist` with its category `category` raised from 6 items to
    // `items`, written into the scratch folder.
    void raiseCategory(const std::string& plist, int category, int items) const;

private:
    std::string path_;
};

// Where every game row starts: the engine and the game's globals as a new process finds them
// (engine::resetForTests, resetGameState), a director drawing into the run's headless screen
// with silent sound, content read from `assets` and written to `writable`. A row sets what it
// needs on top (a taller screen, say) after it.
void freshGame(const std::string& assets, const std::string& writable);
// Where every game row ends: what it built goes, and the engine and the game's globals are
// as a new process finds them again.
void endGame();

// Runs a scene holding `layer` alone and steps `settleFrames` frames (with screen drawing off).
void runLayer(engine::Node* layer, int settleFrames);

// A new `Layer` running alone in its scene on the director freshGame made, settled.
template <class Layer>
Layer* openScene(int settleFrames) {
    Layer* layer = Layer::create();
    runLayer(layer, settleFrames);
    return layer;
}

// One frame an iteration of `state`, drawn and finished (glFinish) inside the timed span, with
// the three costs of FrameCost.h; the allocations a frame made become `counter`.
void measureSteadyFrames(benchmark::State& state, const char* counter = "allocs_per_frame");

}  // namespace bench
