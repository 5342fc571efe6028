// The game's four screens of the frame as a player sees them (the splash, the main screen,
// the level screen and the hair salon's room), each frame drawn at 768 x 1024 and finished,
// as the renderer draws now (old:0) and as it once drew (old:1: every batch sampling all eight
// units, every quad drawn and blended), side by side in the same run. The game is launched once and
// walked from screen to screen with screen drawing off, as the headless runner does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchGL.h"
#include "FrameCost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/shared/HostApp.h"
#include "jni/NativeEntries.h"

namespace {

class BenchHost : public hosts::Host {
public:
    hosts::FrameSize frameSize() const override { return {768, 1024}; }
    GLuint screenFramebuffer() const override { return bench::glContext().screenFramebuffer(); }
    bool makeCurrent() override {
        bench::glContext();
        return true;
    }
    void beginFrame() override { ++frames_; }
    void present() override {}
    double now() const override { return static_cast<double>(frames_) / 60.0; }

private:
    unsigned long long frames_ = 0;
};

enum Screen { kSplash = 0, kMainScreen = 1, kLevelScreen = 2, kHairSalon = 3 };

// The game, launched once for the run (a process launches it once, as a phone does), and the
// screen it shows.
struct Game {
    BenchHost host;
    hosts::HostApp app{host};
    Screen at = kSplash;
    std::string data;

    Game() {
        data = (std::filesystem::temp_directory_path() / "velmora-bench-data-XXXXXX").string();
        if (!::mkdtemp(data.data()))
            data = std::filesystem::temp_directory_path().string();
        engine::Director::destroyInstance();
        hosts::LaunchSettings launch;
        launch.assetsDir = VELMORA_ASSETS_DIR;
        launch.writableDir = data;
        launch.makeAudio = [] { return std::make_unique<engine::SilentAudioBackend>(); };
        app.launch(std::move(launch));
    }

    void wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) app.frame();
    }
    void tap(float x, float y) {
        native::touchesBegin(0, x, 1024 - y);
        app.frame();
        native::touchesEnd(0, x, 1024 - y);
    }

    // On to `screen` with the taps a player makes and the waits the screens need, with screen
    // drawing off; false when the game is past it already.
    bool walkTo(Screen screen) {
        if (screen < at)
            return false;
        engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
        renderer.setScreenDrawing(false);
        if (at == kSplash)
            wait(0.5);
        static const float kTaps[][2] = {{398, 177}, {499, 416}, {384, 550}};
        for (; at < screen; at = static_cast<Screen>(at + 1)) {
            tap(kTaps[at][0], kTaps[at][1]);
            wait(3);
        }
        renderer.setScreenDrawing(true);
        return true;
    }
};

Game& game() {
    static Game running;
    return running;
}

void BM_Screen(benchmark::State& state) {
    Game& g = game();
    if (!g.walkTo(static_cast<Screen>(state.range(0)))) {
        state.SkipWithError("the screens are measured in the order a player reaches them");
        return;
    }
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    renderer.setBaselineDrawing(state.range(1) != 0);
    for (int i = 0; i < 3; ++i) g.app.frame();
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        g.app.frame();
        glFinish();
    }
    meter.report(state);
    state.counters["draw_calls"] = renderer.getDrawCalls();
    state.counters["quads"] = renderer.getQuadCount();
    renderer.setBaselineDrawing(false);
}
BENCHMARK(BM_Screen)
    ->ArgNames({"screen", "old"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int screen : {kSplash, kMainScreen, kLevelScreen, kHairSalon})
            for (int old : {1, 0}) b->Args({screen, old});
    })
    ->Unit(benchmark::kMicrosecond);

const bool kComparisons = [] {
    const char* names[] = {"splash", "main screen", "level screen", "hair salon"};
    for (int s = 0; s < 4; ++s) {
        const std::string row = "BM_Screen/screen:" + std::to_string(s);
        bench::compareRows(row + "/old:0", row + "/old:1",
                           std::string(names[s]) + ": now / as the renderer once drew");
    }
    return true;
}();

}  // namespace
