// The wardrobe's costs on a real headless GL ES 2.0 context, with the game's own pictures:
// building a 100-item sub panel (pictures from the texture cache, or read again after the
// cache was emptied), a steady frame with that panel open, a touch that the engine tests
// against about 120 menus, and done's picture (render, read back, encode, write).
//
// The scene reads its layout from a scratch copy of the assets folder whose dress category has
// 100 items (thumbnails 7 to 100 are links to the real ones, under their own names).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <string>

#include "../AllocationCounter.h"
#include "../FrameCost.h"
#include "../SceneBench.h"
#include "dressup/DressupView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "shared/GameState.h"
#include "shared/ItemSubPanel.h"

namespace {

using namespace engine;

using bench::kFrame;
using bench::threadCpuSeconds;

constexpr int kBigPanel = 100;
constexpr int kDressCategory = 3;

// The built assets with the dresses raised to 100 (thumbnails past the sixth are links to
// the real ones, under their own names).
struct WardrobeAssets {
    bench::ScratchAssets scratch{"dressup", {"DressUpConfig.plist"}};

    WardrobeAssets() {
        scratch.raiseCategory("DressUpConfig.plist", kDressCategory, kBigPanel);
        for (int k = 7; k <= kBigPanel; k++)
            scratch.link("DV_ThumbImage_4_Iteam_" + std::to_string(1 + k % 6) + ".png",
                         "DV_ThumbImage_4_Iteam_" + std::to_string(k) + ".png");
    }
};

// A fresh game with the wardrobe running, on the taller screen.
DressupView* openWardrobe() {
    static WardrobeAssets assets;
    bench::freshGame(assets.scratch.path() + "/", assets.scratch.path());
    isIphone5 = true;
    I5_Height = 88;
    return bench::openScene<DressupView>(180);
}

// Building the 100-item sub panel; arg 0: right after the texture cache was emptied (the
// thumbnails read from disk again), 1: from the cache.
void BM_DressupSubPanelBuild(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    DressupView* view = openWardrobe();
    double cpu = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        meter.pause();
        if (!warm) {
            // Nothing but the open panel holds its thumbnails: close it, then forget them.
            if (view->getItemPanel().closeButton())
                view->getItemPanel().closeButton()->activate();
            Director::getInstance().mainLoop(kFrame);  // the closed panel is released
            glFinish();
            Director::getInstance().getTextureCache().removeAllTextures();
        }
        const double start = threadCpuSeconds();
        meter.resume();
        state.ResumeTiming();
        view->CreateSubPanel(kDressCategory);
        glFinish();  // the thumbnails it read, uploaded
        cpu += threadCpuSeconds() - start;
        bench::untimedFrames(state, meter, 40);  // the lock
    }
    meter.report(state);
    state.counters["items"] = view->getItemPanel().itemCount();
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_DressupSubPanelBuild)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A steady wardrobe frame (update and drawing) with the 100-item panel open.
void BM_DressupFrame(benchmark::State& state) {
    DressupView* view = openWardrobe();
    view->CreateSubPanel(kDressCategory);
    bench::stepFrames(60);
    bench::measureSteadyFrames(state);
    bench::endGame();
}
BENCHMARK(BM_DressupFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// A finger down and up on the princess, with the 100-item panel open: every menu of the scene
// (about 120: the categories, the items, the arrows, close, done, share, the level button and
// the settings panel's) is asked before the layer's eyes take it.
void BM_DressupTouchAgainstMenus(benchmark::State& state) {
    DressupView* view = openWardrobe();
    view->CreateSubPanel(kDressCategory);
    bench::stepFrames(60);
    Director& director = Director::getInstance();
    std::size_t allocs = 0;
    int touches = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        director.handleTouchesBegin(0, 400, 500);
        director.handleTouchesEnd(0, 400, 500);
        allocs += bench::allocationCount() - before;
        if (++touches % 64 == 0) {
            state.PauseTiming();
            director.mainLoop(kFrame);  // the eyes' return actions are released
            glFinish();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_touch"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_DressupTouchAgainstMenus)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Done's picture of the scene: a 768 x 1112 render texture, the scene layer drawn into it at
// scale 1, read back, encoded as JPEG and written.
void BM_DressupCapture(benchmark::State& state) {
    DressupView* view = openWardrobe();
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        view->EntryEffect();  // draws, reads back (which finishes) and writes
        glFinish();
        bench::untimedFrames(state, meter, 1);  // releases the render texture
    }
    meter.report(state);
    state.counters["saved"] = view->isPictureSaved();
    bench::endGame();
}
BENCHMARK(BM_DressupCapture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
