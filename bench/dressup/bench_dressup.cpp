// The wardrobe's costs on a real headless GL ES 2.0 context, with the game's own pictures:
// building a 100-item sub panel (pictures from the texture cache, or read again after the
// cache was emptied), a steady frame with that panel open, a touch that the engine tests
// against about 120 menus, and done's picture (render, read back, encode, write).
//
// The scene reads its layout from a scratch copy of the assets folder whose dress category has
// 100 items (thumbnails 7 to 100 are links to the real ones, under their own names).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../AllocationCounter.h"
#include "GameState.h"
#include "ItemSubPanel.h"
#include "dressup/DressupView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "hosts/common/HeadlessGL.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBigPanel = 100;
constexpr int kDressCategory = 3;

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct WardrobeWorld {
    std::unique_ptr<hosts::HeadlessGLContext> gl;
    std::string assets;

    WardrobeWorld() {
        std::string error;
        gl = hosts::HeadlessGLContext::create(768, 1024, error);
        if (!gl) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::exit(1);
        }
        std::string pattern = (fs::temp_directory_path() / "velmora-dressup-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::exit(1);
        assets = pattern;
        const fs::path real(VELMORA_ASSETS_DIR);
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "DressUpConfig.plist")
                fs::create_symlink(entry.path(), fs::path(assets) / entry.path().filename());
        }
        // The dresses, 100 of them.
        std::ifstream in(real / "DressUpConfig.plist");
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        const std::size_t label =
            config.find("<key>Label" + std::to_string(kDressCategory) + "</key>");
        const std::string count = "<integer>6</integer>";
        const std::size_t at = config.find(count, label);
        if (label == std::string::npos || at == std::string::npos) {
            std::fprintf(stderr, "DressUpConfig.plist has no dress category of 6 items\n");
            std::exit(1);
        }
        config.replace(at, count.size(), "<integer>" + std::to_string(kBigPanel) + "</integer>");
        std::ofstream(fs::path(assets) / "DressUpConfig.plist") << config;
        for (int k = 7; k <= kBigPanel; k++) {
            const std::string source =
                "DV_ThumbImage_4_Iteam_" + std::to_string(1 + k % 6) + ".png";
            fs::create_symlink(real / source, fs::path(assets) / ("DV_ThumbImage_4_Iteam_" +
                                                                  std::to_string(k) + ".png"));
        }
        FileUtils::getInstance().setAssetsRoot(assets + "/");
        FileUtils::getInstance().setWritablePath(assets);
        isIphone5 = true;
        I5_Height = 88;
    }
    ~WardrobeWorld() {
        std::error_code ignored;
        fs::remove_all(assets, ignored);
    }

    // A fresh director drawing into the headless screen, with the wardrobe running.
    DressupView* openWardrobe() {
        Director::destroyInstance();
        Renderer& renderer = Director::getInstance().getRenderer();
        renderer.setScreenFramebuffer(gl->screenFramebuffer());
        renderer.initGL();
        Director::getInstance().setOpenGLView(std::make_unique<GLView>());
        AudioEngine::getInstance().setBackend(std::make_unique<SilentAudioBackend>());
        DressupView* view = DressupView::create();
        Scene* scene = Scene::create();
        scene->addChild(view);
        Director::getInstance().runWithScene(scene);
        for (int i = 0; i < 180; i++) Director::getInstance().mainLoop(kFrame);
        return view;
    }
};

WardrobeWorld& world() {
    static WardrobeWorld w;
    return w;
}

// Building the 100-item sub panel; arg 0: right after the texture cache was emptied (the
// thumbnails read from disk again), 1: from the cache.
void BM_DressupSubPanelBuild(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    DressupView* view = world().openWardrobe();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) {
            // Nothing but the open panel holds its thumbnails: close it, then forget them.
            if (view->getItemPanel().closeButton())
                view->getItemPanel().closeButton()->activate();
            Director::getInstance().mainLoop(kFrame);  // the closed panel is released
            Director::getInstance().getTextureCache().removeAllTextures();
        }
        const double start = threadCpuSeconds();
        state.ResumeTiming();
        view->CreateSubPanel(kDressCategory);
        state.PauseTiming();
        cpu += threadCpuSeconds() - start;
        for (int i = 0; i < 40; i++) Director::getInstance().mainLoop(kFrame);  // the lock
        state.ResumeTiming();
    }
    state.counters["items"] = view->getItemPanel().itemCount();
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_DressupSubPanelBuild)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A steady wardrobe frame (update and drawing) with the 100-item panel open.
void BM_DressupFrame(benchmark::State& state) {
    DressupView* view = world().openWardrobe();
    view->CreateSubPanel(kDressCategory);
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
BENCHMARK(BM_DressupFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// A finger down and up on the princess, with the 100-item panel open: every menu of the scene
// (about 120: the categories, the items, the arrows, close, done, share, the level button and
// the settings panel's) is asked before the layer's eyes take it.
void BM_DressupTouchAgainstMenus(benchmark::State& state) {
    DressupView* view = world().openWardrobe();
    view->CreateSubPanel(kDressCategory);
    for (int i = 0; i < 60; i++) Director::getInstance().mainLoop(kFrame);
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
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_touch"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    Director::destroyInstance();
}
BENCHMARK(BM_DressupTouchAgainstMenus)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Done's picture of the scene: a 768 x 1112 render texture, the scene layer drawn into it at
// scale 1, read back, encoded as JPEG and written.
void BM_DressupCapture(benchmark::State& state) {
    DressupView* view = world().openWardrobe();
    for (auto _ : state) {
        view->EntryEffect();
        state.PauseTiming();
        Director::getInstance().mainLoop(kFrame);  // releases the render texture
        state.ResumeTiming();
    }
    state.counters["saved"] = view->isPictureSaved();
    Director::destroyInstance();
}
BENCHMARK(BM_DressupCapture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
