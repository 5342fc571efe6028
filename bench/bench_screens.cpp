// The game's screens as a player sees them, each frame drawn at 768 x 1024 and finished.
// BM_Screen: the splash, the main screen, the level screen and the hair salon's room as the
// renderer draws now (old:0) and as it once drew (old:1: every batch sampling all eight units,
// every quad drawn and blended), side by side in the same run. BM_Frame: every screen and
// room at rest and in use (a finger moving over it, the room's first tool in hand), drawn
// whole (redraw:0) and where it changed (redraw:1), each against the floor (BM_Floor, one
// opaque quad over the whole screen) of the same run. The game is launched and walked from
// screen to screen with screen drawing off, as the headless runner does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGL.h"
#include "FrameCost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/ResetForTests.h"
#include "hosts/shared/HostApp.h"
#include "jni/NativeEntries.h"
#include "shared/GameState.h"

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

enum Screen {
    kSplash = 0,
    kMainScreen = 1,
    kLevelScreen = 2,
    kHairSalon = 3,
    kSpa = 4,
    kMakeup = 5,
    kDressup = 6,
    kScreens = 7
};

// The game, launched once for the run (a process launches it once, as a phone does), and the
// screen it shows.
struct Game {
    BenchHost host;
    hosts::HostApp app{host};
    Screen at = kSplash;
    std::string data;
    // The game launches once a process, as on a phone: a second launch finds it launched and
    // only sets its GL up again, with no scene to show, so a second game here draws nothing.
    bool second = false;

    Game() {
        static int launched = 0;
        second = launched++ > 0;
        data = (std::filesystem::temp_directory_path() / "velmora-bench-data-XXXXXX").string();
        if (!::mkdtemp(data.data()))
            data = std::filesystem::temp_directory_path().string();
        engine::resetForTests();
        resetGameState();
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
    void back() {
        native::keyBack();
        app.frame();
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
            if (at >= kHairSalon) {
                // Back to the level screen, whose carousel shows this room in front; one turn
                // on to the next room's card.
                back();
                wait(1.6);
                tap(688, 160);
                wait(0.6);
                tap(384, 550);
            } else {
                tap(kTaps[at][0], kTaps[at][1]);
            }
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

// A finger on each screen: the taps that take the room's first tool or open its first choices,
// then the circle the finger moves round.
struct Use {
    float taps[2][2];
    int tapCount;
    float downX, downY;  // where the finger goes down (on a tool it drags)
    float centreX, centreY, radius;
};
const Use kUses[kScreens] = {
    {{}, 0, 384, 600, 384, 600, 150},                        // splash
    {{}, 0, 384, 600, 384, 600, 150},                        // main screen
    {{}, 0, 384, 700, 384, 700, 150},                        // level screen
    {{{716, 84}, {716, 84}}, 2, 385, 560, 385, 560, 135},    // hair salon: the comb
    {{}, 0, 261, 141.2f, 330, 300, 110},                     // spa: the bubble brush
    {{{324, 120}, {700, 491}}, 2, 384, 600, 384, 600, 120},  // make-up: a first choice
    {{{75, 420}, {}}, 1, 384, 500, 384, 500, 150},           // wardrobe: a category open
};

// The game for BM_Frame, launched when its first row runs. It must be the process's first: run
// its rows in a process of their own when BM_Screen's run too (BM_Screen's game is the first).
Game& frameGame() {
    static Game running;
    return running;
}

void BM_Frame(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    const bool inUse = state.range(1) != 0;
    const bool changed = state.range(2) != 0;
    Game& g = frameGame();
    static Screen readied = kScreens;  // the screen whose tools have been taken
    if (g.second) {
        state.SkipWithError(
            "the game launches once a process and BM_Screen's launched it: run BM_Frame's rows "
            "on their own (--benchmark_filter='BM_Floor|BM_Frame/')");
        return;
    }
    if (!g.walkTo(screen)) {
        state.SkipWithError("the screens are measured in the order a player reaches them");
        return;
    }
    engine::Renderer& renderer = engine::Director::getInstance().getRenderer();
    bench::glContext();  // the engine's GL state as the floor left it: forgotten
    if (readied != screen) {
        const Use& use = kUses[screen];
        for (int i = 0; i < use.tapCount; ++i) {
            g.tap(use.taps[i][0], use.taps[i][1]);
            g.wait(0.5);
        }
        readied = screen;
    }
    renderer.setRedraw(changed ? engine::Renderer::Redraw::Changed
                               : engine::Renderer::Redraw::Full);
    // The screen may hold another row's picture (the floor's): the first frame is whole.
    renderer.forgetScreenContents();
    const Use& use = kUses[screen];
    int step = 0;
    auto moveFinger = [&] {
        const double angle = 2.0 * 3.14159265358979 * (step++ % 120) / 120.0;
        const float x = use.centreX + use.radius * static_cast<float>(std::sin(angle));
        const float y = use.centreY + use.radius * 0.5f * static_cast<float>(std::cos(angle));
        native::touchesMove(0, x, 1024 - y);
    };
    if (inUse) {
        native::touchesBegin(0, use.downX, 1024 - use.downY);
        g.app.frame();
    }
    for (int i = 0; i < 3; ++i) {
        if (inUse)
            moveFinger();
        g.app.frame();
    }
    glFinish();
    long long pixels = 0;
    int framesDrawn = 0;
    bench::CostMeter meter;
    for (auto _ : state) {
        if (inUse)
            moveFinger();
        g.app.frame();
        glFinish();
        pixels += renderer.getLastScreenFrame().pixels;
        framesDrawn += renderer.getLastScreenFrame().changed ? 1 : 0;
    }
    meter.report(state);
    if (inUse) {
        native::touchesEnd(0, use.centreX, 1024 - use.centreY);
        g.app.frame();
    }
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    // Of the screen's pixels, the share each frame drew on average.
    state.counters["drawn_share"] = static_cast<double>(pixels) / n / (768.0 * 1024.0);
    state.counters["frames_drawing"] = framesDrawn / n;
    state.counters["draw_calls"] = renderer.getDrawCalls();
    renderer.setRedraw(engine::Renderer::Redraw::Changed);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"screen", "use", "redraw"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int screen = kSplash; screen < kScreens; ++screen)
            for (int use : {0, 1})
                for (int redraw : {0, 1}) b->Args({screen, use, redraw});
    })
    ->Unit(benchmark::kMicrosecond);

const bool kComparisons = [] {
    const char* names[] = {"splash", "main screen", "level screen", "hair salon"};
    for (int s = 0; s < 4; ++s) {
        const std::string row = "BM_Screen/screen:" + std::to_string(s);
        bench::compareRows(row + "/old:0", row + "/old:1",
                           std::string(names[s]) + ": now / as the renderer once drew");
    }
    const char* places[] = {"splash", "main screen", "level screen", "hair salon",
                            "spa",    "make-up",     "wardrobe"};
    for (int s = 0; s < kScreens; ++s) {
        for (int use : {0, 1}) {
            for (int redraw : {0, 1}) {
                const std::string row = "BM_Frame/screen:" + std::to_string(s) +
                                        "/use:" + std::to_string(use) +
                                        "/redraw:" + std::to_string(redraw);
                bench::compareRows(row, "BM_Floor",
                                   std::string(places[s]) + (use ? ", in use" : ", at rest") +
                                       (redraw ? ", drawn where changed" : ", drawn whole") +
                                       " / the floor");
            }
        }
    }
    return true;
}();

}  // namespace
