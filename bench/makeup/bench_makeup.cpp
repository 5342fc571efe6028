// The make-up table's costs on a real headless GL ES 2.0 context, with the game's own
// pictures: a category tap that builds a 100-item column (pictures read from disk, or from
// the texture cache), an item tap whose overlay picture is used for the first time, with its
// sparkle, a steady frame with that column open, and ten seconds of eye moves.
//
// The scene reads its layout from a scratch copy of the assets folder whose first category
// has 100 items (thumbnails 7 to 100 are plain pictures of their own, of the real ones' size).
// The game's pictures come in atlas pages: a cold cache reads the make-up page again as well.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../AllocationCounter.h"
#include "GameState.h"
#include "ItemSubPanel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "hosts/common/HeadlessGL.h"
#include "makeup/MakeUpView.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBigColumn = 100;

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct MakeupWorld {
    std::unique_ptr<hosts::HeadlessGLContext> gl;
    std::string assets;

    MakeupWorld() {
        std::string error;
        gl = hosts::HeadlessGLContext::create(768, 1024, error);
        if (!gl) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::exit(1);
        }
        std::string pattern = (fs::temp_directory_path() / "velmora-makeup-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::exit(1);
        assets = pattern;
        const fs::path real(VELMORA_ASSETS_DIR);
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "MakeUpConfig.plist")
                fs::create_symlink(entry.path(), fs::path(assets) / entry.path().filename());
        }
        // The first category (hair) with 100 items.
        std::ifstream in(real / "MakeUpConfig.plist");
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        const std::size_t label = config.find("<key>Label0</key>");
        const std::string count = "<integer>6</integer>";
        const std::size_t at = config.find(count, label);
        if (label == std::string::npos || at == std::string::npos) {
            std::fprintf(stderr, "MakeUpConfig.plist has no first category of 6 items\n");
            std::exit(1);
        }
        config.replace(at, count.size(), "<integer>" + std::to_string(kBigColumn) + "</integer>");
        std::ofstream(fs::path(assets) / "MakeUpConfig.plist") << config;
        // Thumbnails past the sixth: pictures of their own, of the real ones' size.
        std::vector<unsigned char> rgba(120 * 120 * 4);
        for (int k = 7; k <= kBigColumn; k++) {
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = static_cast<unsigned char>(40 + 2 * k);
                rgba[i + 1] = static_cast<unsigned char>(200 - k);
                rgba[i + 2] = 230;
                rgba[i + 3] = 255;
            }
            savePng(assets + "/MV_ThumbImage_1_Iteam_" + std::to_string(k) + ".png", rgba.data(),
                    120, 120);
        }
        FileUtils::getInstance().setAssetsRoot(assets + "/");
        FileUtils::getInstance().setWritablePath(assets);
    }
    ~MakeupWorld() {
        std::error_code ignored;
        fs::remove_all(assets, ignored);
    }

    // A fresh director drawing into the headless screen, with the make-up table running.
    MakeUpView* openTable() {
        Director::destroyInstance();
        Renderer& renderer = Director::getInstance().getRenderer();
        renderer.setScreenFramebuffer(gl->screenFramebuffer());
        renderer.initGL();
        Director::getInstance().setOpenGLView(std::make_unique<GLView>());
        AudioEngine::getInstance().setBackend(std::make_unique<SilentAudioBackend>());
        std::fill(std::begin(MakeupIteamDefault), std::end(MakeupIteamDefault), 0);
        MakeUpView* view = MakeUpView::create();
        Scene* scene = Scene::create();
        scene->addChild(view);
        Director::getInstance().runWithScene(scene);
        for (int i = 0; i < 120; i++) Director::getInstance().mainLoop(kFrame);
        return view;
    }
};

MakeupWorld& world() {
    static MakeupWorld w;
    return w;
}

// A category tap that builds the 100-item column; arg 0: every picture read from disk
// (the cache emptied first), 1: from the texture cache.
void BM_MakeupCategoryTap(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    MakeUpView* view = world().openTable();
    MenuItemImage* hair = view->getCategoryButton(0);
    double cpu = 0;
    double cached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) {
            // Every picture is read from disk again, the atlas pages included (the sprites on
            // screen keep their own textures).
            Director::getInstance().getTextureCache().forgetAllTextures();
        }
        cached += static_cast<double>(Director::getInstance().getTextureCache().count());
        const double start = threadCpuSeconds();
        state.ResumeTiming();
        hair->activate();
        state.PauseTiming();
        cpu += threadCpuSeconds() - start;
        Director::getInstance().mainLoop(kFrame);
        state.ResumeTiming();
    }
    state.counters["items"] = view->getItemPanel().itemCount();
    state.counters["cached_before"] = cached / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    Director::destroyInstance();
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
    MakeUpView* view = world().openTable();
    ItemSubPanel& panel = view->getItemPanel();
    view->getCategoryButton(2)->activate();  // the lips: 7 items
    int k = 1;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        k = k % 7 + 1;
        MakeupIteamDefault[2] = 0;
        Director::getInstance().getTextureCache().removeAllTextures();
        const double start = threadCpuSeconds();
        state.ResumeTiming();
        panel.itemButton(k - 1)->activate();
        state.PauseTiming();
        cpu += threadCpuSeconds() - start;
        Director::getInstance().mainLoop(kFrame);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_MakeupItemTap)->Unit(benchmark::kMillisecond)->Iterations(30);

// A steady frame (update, the per-frame watcher and drawing) with the 100-item column open,
// on its second page.
void BM_MakeupSteadyFrame(benchmark::State& state) {
    MakeUpView* view = world().openTable();
    view->getCategoryButton(0)->activate();
    for (int i = 0; i < 40; i++) Director::getInstance().mainLoop(kFrame);
    view->getItemPanel().SubNextAction();
    for (int i = 0; i < 60; i++) Director::getInstance().mainLoop(kFrame);
    const std::size_t allocsBefore = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        Director::getInstance().mainLoop(kFrame);
        frames++;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocsBefore) / static_cast<double>(frames);
    Director::destroyInstance();
}
BENCHMARK(BM_MakeupSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Ten seconds of a finger moving over the face at 60 moves a second, the eyes following.
void BM_MakeupEyeMoves(benchmark::State& state) {
    world().openTable();
    Director& director = Director::getInstance();
    std::size_t allocs = 0;
    for (auto _ : state) {
        director.handleTouchesBegin(0, 300, 400);
        const std::size_t before = bench::allocationCount();
        for (int i = 0; i < 600; i++) {
            const float x = 200 + static_cast<float>(i % 200);
            director.handleTouchesMove(0, x, 300 + static_cast<float>(i % 100));
            director.mainLoop(kFrame);
        }
        allocs += bench::allocationCount() - before;
        director.handleTouchesEnd(0, 300, 400);
        director.mainLoop(kFrame);
    }
    state.counters["allocs_per_move"] =
        static_cast<double>(allocs) / (600.0 * static_cast<double>(state.iterations()));
    Director::destroyInstance();
}
BENCHMARK(BM_MakeupEyeMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
