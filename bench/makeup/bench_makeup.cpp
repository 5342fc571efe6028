// The make-up table's costs on a real headless GL ES 2.0 context, with the game's own
// pictures: a category tap that builds a 100-item column (pictures read from disk, or from
// the texture cache), an item tap whose overlay picture is used for the first time, with its
// sparkle, a steady frame with that column open, and ten seconds of eye moves.
//
// The scene reads its layout from a scratch copy of the assets folder whose first category
// has 100 items (thumbnails 7 to 100 are plain pictures of their own, of the real ones' size).
// The game's pictures come in atlas pages: a cold cache reads the make-up page again as well.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../AllocationCounter.h"
#include "../FrameCost.h"
#include "../SceneBench.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "makeup/MakeUpView.h"
#include "shared/GameState.h"
#include "shared/ItemSubPanel.h"

namespace {

using namespace engine;

using bench::kFrame;
using bench::threadCpuSeconds;

constexpr int kBigColumn = 100;

// The built assets with the first category (hair) raised to 100 items; thumbnails past the
// sixth are pictures of their own, of the real ones' size.
struct MakeupAssets {
    bench::ScratchAssets scratch{"makeup", {"MakeUpConfig.plist"}};

    MakeupAssets() {
        scratch.raiseCategory("MakeUpConfig.plist", 0, kBigColumn);
        std::vector<unsigned char> rgba(120 * 120 * 4);
        for (int k = 7; k <= kBigColumn; k++) {
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = static_cast<unsigned char>(40 + 2 * k);
                rgba[i + 1] = static_cast<unsigned char>(200 - k);
                rgba[i + 2] = 230;
                rgba[i + 3] = 255;
            }
            savePng(scratch.path() + "/MV_ThumbImage_1_Iteam_" + std::to_string(k) + ".png",
                    rgba.data(), 120, 120);
        }
    }
};

// A fresh game with the make-up table running, nothing chosen yet.
MakeUpView* openTable() {
    static MakeupAssets assets;
    bench::freshGame(assets.scratch.path() + "/", assets.scratch.path());
    return bench::openScene<MakeUpView>(120);
}

// A category tap that builds the 100-item column; arg 0: every picture read from disk
// (the cache emptied first), 1: from the texture cache.
void BM_MakeupCategoryTap(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    MakeUpView* view = openTable();
    MenuItemImage* hair = view->getCategoryButton(0);
    double cpu = 0;
    double cached = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        meter.pause();
        if (!warm) {
            // Every picture is read from disk again, the atlas pages included (the sprites on
            // screen keep their own textures).
            Director::getInstance().getTextureCache().forgetAllTextures();
        }
        cached += static_cast<double>(Director::getInstance().getTextureCache().count());
        const double start = threadCpuSeconds();
        meter.resume();
        state.ResumeTiming();
        hair->activate();
        glFinish();  // the pictures it read, uploaded
        cpu += threadCpuSeconds() - start;
        bench::untimedFrames(state, meter, 1);
    }
    meter.report(state);
    state.counters["items"] = view->getItemPanel().itemCount();
    state.counters["cached_before"] = cached / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_MakeupCategoryTap)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// An item tap whose overlay picture is not yet in the cache: the overlay's new picture and
// the sparkle with its particle file.
void BM_MakeupItemTap(benchmark::State& state) {
    MakeUpView* view = openTable();
    ItemSubPanel& panel = view->getItemPanel();
    view->getCategoryButton(2)->activate();  // the lips: 7 items
    int k = 1;
    double cpu = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        meter.pause();
        k = k % 7 + 1;
        MakeupIteamDefault[2] = 0;
        Director::getInstance().getTextureCache().removeAllTextures();
        const double start = threadCpuSeconds();
        meter.resume();
        state.ResumeTiming();
        panel.itemButton(k - 1)->activate();
        glFinish();
        cpu += threadCpuSeconds() - start;
        bench::untimedFrames(state, meter, 1);
    }
    meter.report(state);
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_MakeupItemTap)->Unit(benchmark::kMillisecond)->Iterations(30);

// A steady frame (update, the per-frame watcher and drawing) with the 100-item column open,
// on its second page.
void BM_MakeupSteadyFrame(benchmark::State& state) {
    MakeUpView* view = openTable();
    view->getCategoryButton(0)->activate();
    bench::stepFrames(40);
    view->getItemPanel().SubNextAction();
    bench::stepFrames(60);
    bench::measureSteadyFrames(state);
    bench::endGame();
}
BENCHMARK(BM_MakeupSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Ten seconds of a finger moving over the face at 60 moves a second, the eyes following.
void BM_MakeupEyeMoves(benchmark::State& state) {
    openTable();
    Director& director = Director::getInstance();
    std::size_t allocs = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        director.handleTouchesBegin(0, 300, 400);
        const std::size_t before = bench::allocationCount();
        for (int i = 0; i < 600; i++) {
            const float x = 200 + static_cast<float>(i % 200);
            director.handleTouchesMove(0, x, 300 + static_cast<float>(i % 100));
            director.mainLoop(kFrame);
            glFinish();
        }
        allocs += bench::allocationCount() - before;
        director.handleTouchesEnd(0, 300, 400);
        director.mainLoop(kFrame);
        glFinish();
    }
    meter.report(state);
    state.counters["allocs_per_move"] =
        static_cast<double>(allocs) / (600.0 * static_cast<double>(state.iterations()));
    bench::endGame();
}
BENCHMARK(BM_MakeupEyeMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
