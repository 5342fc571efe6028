/*
 * Sets up, runs and tears down one benchmark row around the engine's singletons. A row builds its
 * scratch folder, hands that path to freshGame, puts a layer on the director through runLayer,
 * times frames and finishes with endGame. Frames all go through Director::mainLoop with the same
 * fixed step, so a row's animation advances equally whatever the machine's speed. Engine and game
 * state are process-wide, which is why both ends of a row reset them.
 */
#include "SceneBench.h"

#include <GLES2/gl2.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "AllocationCounter.h"
#include "BenchGL.h"
#include "FrameCost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/ResetForTests.h"
#include "shared/GameState.h"

namespace bench {

namespace fs = std::filesystem;
using namespace engine;

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds: 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; i++) Director::getInstance().mainLoop(kFrame);
}

void untimedFrames(benchmark::State& state, CostMeter& meter, int frames) {
    // The pauses nest: benchmark's clock stops first and restarts last, so the meter's own pause
    // and resume stay outside benchmark's time.
    state.PauseTiming();
    meter.pause();
    stepFrames(frames);
    glFinish();
    meter.resume();
    state.ResumeTiming();
}

ScratchAssets::ScratchAssets(const std::string& name, std::initializer_list<std::string> ownFiles) {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / ("velmora-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "no scratch assets folder at %s\n", pattern.c_str());
        std::exit(1);
    }
    path_ = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(VELMORA_ASSETS_DIR)) {
        const std::string file = entry.path().filename().string();
        bool own = false;
        for (const std::string& o : ownFiles) own = own || o == file;
        // A name the row writes itself must stay unlinked, because writing through a link would
        // overwrite the built asset. Subfolders are linked whole, as the iteration does not
        // descend.
        if (!own)
            fs::create_symlink(entry.path(), fs::path(path_) / file);
    }
}

ScratchAssets::~ScratchAssets() {
    // Removes the links, not the assets they point to; the error_code overload reports a failed
    // removal without throwing.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchAssets::write(const std::string& file, const std::string& text) const {
    std::ofstream(fs::path(path_) / file) << text;
}

void ScratchAssets::link(const std::string& realFile, const std::string& file) const {
    // Throws if the name is already taken in the scratch folder, so a picture that replaces a
    // built one must be listed in ownFiles.
    fs::create_symlink(fs::path(VELMORA_ASSETS_DIR) / realFile, fs::path(path_) / file);
}

// Edits the text without parsing it: finds the category's label key, then swaps the first count of
// 6 after it. With category 3 and items 40, the first "<integer>6</integer>" past "Label3" becomes
// "<integer>40</integer>". The plist must be among ownFiles, since write() follows links.
void ScratchAssets::raiseCategory(const std::string& plist, int category, int items) const {
    std::ifstream in(fs::path(VELMORA_ASSETS_DIR) / plist);
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::size_t label = config.find("<key>Label" + std::to_string(category) + "</key>");
    const std::string count = "<integer>6</integer>";
    const std::size_t at = config.find(count, label);
    if (label == std::string::npos || at == std::string::npos) {
        std::fprintf(stderr, "%s has no category %d of 6 items\n", plist.c_str(), category);
        std::exit(1);
    }
    config.replace(at, count.size(), "<integer>" + std::to_string(items) + "</integer>");
    write(plist, config);
}

void freshGame(const std::string& assets, const std::string& writable) {
    // The engine first: the scenes it tears down may still write the game's globals.
    cleanEngine();
    resetGameState();
    FileUtils::getInstance().setAssetsRoot(assets);
    FileUtils::getInstance().setWritablePath(writable);
    Director::getInstance().setOpenGLView(std::make_unique<GLView>());
    AudioEngine::getInstance().setBackend(std::make_unique<SilentAudioBackend>());
}

void endGame() {
    // Engine before globals, for the same reason as in freshGame.
    engine::resetForTests();
    resetGameState();
}

void runLayer(Node* layer, int settleFrames) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    Director::getInstance().runWithScene(scene);
    // Settling needs no pixels on screen (render textures still draw); rows that measure
    // drawing draw their own frames.
    Renderer& renderer = Director::getInstance().getRenderer();
    renderer.setScreenDrawing(false);
    stepFrames(settleFrames);
    // Waits out the GL work left from settling, so it cannot leak into the first timed frame.
    glFinish();
    renderer.setScreenDrawing(true);
}

void measureSteadyFrames(benchmark::State& state, const char* counter) {
    glFinish();
    const std::size_t allocsBefore = allocationCount();
    std::int64_t frames = 0;
    CostMeter meter;
    for (auto _ : state) {
        Director::getInstance().mainLoop(kFrame);
        glFinish();
        frames++;
    }
    meter.report(state);
    // An average over the loop: 120 allocations in 60 frames report 2.
    state.counters[counter] =
        static_cast<double>(allocationCount() - allocsBefore) / static_cast<double>(frames);
}

}  // namespace bench
