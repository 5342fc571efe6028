// The hair salon's costs on a real headless GL ES 2.0 context, with the game's own pictures
// and a layout of 300 front and 300 back strands rooted over the whole head: one step of each
// tool, a towel step once 3,000 bubbles and 600 drops were issued, a frame with 3,000 live
// bubbles, the dryer's touch-down and lift (a flutter animation on each of the 600 strands),
// and a steady frame at rest.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../SceneBench.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hair/HairSalon.h"
#include "hair/HairSalonViewConfig.h"
#include "hair/HairTools.h"

namespace {

using namespace engine;

using bench::kFrame;
using bench::threadCpuSeconds;

constexpr int kStrands = 300;

// 300 roots a group on two arcs over the head, as the shipped layout but denser.
std::string bigLayout() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    for (const char* group : {"FrontHair", "BackHair"}) {
        std::string xs, ys;
        for (int i = 0; i < kStrands; ++i) {
            const double a = 3.5 - 3.9 * i / (kStrands - 1);  // radians, left to right over the top
            char x[32], y[32];
            std::snprintf(x, sizeof x, "%.1f", 384 + 135 * std::cos(a));
            std::snprintf(y, sizeof y, "%.1f", 760 + 160 * std::sin(a));
            xs += "<key>" + std::to_string(i) + "</key><real>" + x + "</real>";
            ys += "<key>" + std::to_string(i) + "</key><real>" + y + "</real>";
        }
        out += std::string("<key>") + group + "</key><dict><key>PosX</key><dict>" + xs +
               "</dict><key>PosY</key><dict>" + ys + "</dict></dict>";
    }
    return out + "</dict></plist>";
}

// The built assets with the dense layout in place of the shipped one.
struct HairAssets {
    bench::ScratchAssets scratch{"hair", {"HairSalonConfig.plist"}};

    HairAssets() { scratch.write("HairSalonConfig.plist", bigLayout()); }
};

// A fresh game with the salon running and settled, on the dense layout.
HairSalon* openSalon() {
    static HairAssets assets;
    bench::freshGame(assets.scratch.path(), assets.scratch.path());
    HairSalonViewConfig::Initialize();
    return bench::openScene<HairSalon>(180);
}

// One step of a tool over the hair, the point sweeping across the head (slot 13: the spray).
// A step comes with each frame, as a finger's moves do: between steps one frame runs (untimed,
// with screen drawing off), so pieces and sparks fall and go as in play rather than pile up.
// A fixed count of steps (10 s of dragging) keeps the row to seconds, pinned or not.
void BM_HairToolStep(benchmark::State& state) {
    const int slot = static_cast<int>(state.range(0));
    const hair::ToolSlot& row =
        slot <= hair::kToolSlotCount ? hair::kToolSlots[slot - 1] : hair::kColorSpray;
    HairSalon* salon = openSalon();
    Renderer& renderer = Director::getInstance().getRenderer();
    renderer.setScreenDrawing(false);
    glFinish();
    double cpu = 0;
    int i = 0;
    for (auto _ : state) {
        const Vec2 p(260 + static_cast<float>((i * 13) % 250),
                     640 + static_cast<float>((i * 7) % 160));
        ++i;
        const double start = threadCpuSeconds();
        (salon->*(row.step))(p);
        cpu += threadCpuSeconds() - start;
        state.PauseTiming();
        Director::getInstance().mainLoop(kFrame);
        glFinish();
        state.ResumeTiming();
    }
    renderer.setScreenDrawing(true);
    state.SetLabel(slot <= hair::kToolSlotCount ? row.picture : "colour spray");
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_HairToolStep)
    ->ArgName("slot")
    ->DenseRange(1, 13)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

// The layer's own touch handlers, as the dispatch calls them, with a touch at a layer point.
void touchSalon(HairSalon* salon, int phase, Vec2 layerPoint) {
    const Vec2 gl = salon->convertToWorldSpace(layerPoint);
    Touch t;
    t.locationInView = {gl.x, 1024 - gl.y};
    t.previousLocationInView = t.locationInView;
    const TouchList list{&t};
    if (phase == 0)
        salon->onTouchesBegan(list);
    else if (phase == 1)
        salon->onTouchesMoved(list);
    else
        salon->onTouchesEnded(list);
}

// Shower until 600 drops were issued (the shower rinses bubbles away), then shampoo over the whole
// head until 3,000 bubbles were.
HairSalon* salonWithSuds(int bubbles, int drops) {
    HairSalon* salon = openSalon();
    for (int i = 0; salon->drops()->getChildrenCount() < static_cast<size_t>(drops) && i < 100000;
         ++i) {
        for (int k = 0; k < salon->frontCount(); ++k) salon->frontStrand(k)->setRotation(170);
        for (int k = 0; k < salon->backCount(); ++k) salon->backStrand(k)->setRotation(170);
        salon->Shower_Method(Vec2(300 + static_cast<float>((i * 37) % 400),
                                  500 + static_cast<float>((i * 53) % 500)));
    }
    for (int i = 0;
         salon->bubbles()->getChildrenCount() < static_cast<size_t>(bubbles) && i < 200000; ++i)
        salon->Shampoo_Method(Vec2(150 + static_cast<float>((i * 37) % 500),
                                   300 + static_cast<float>((i * 53) % 700)));
    return salon;
}

void BM_HairTowelAfterSuds(benchmark::State& state) {
    HairSalon* salon = salonWithSuds(3000, 600);
    double cpu = 0;
    int i = 0;
    for (auto _ : state) {
        // below the hair, away from the suds: every bubble and drop is looked at, none goes
        const Vec2 p(680 + static_cast<float>(i++ % 20), 120);
        const double start = threadCpuSeconds();
        salon->Towel_Method(p);
        cpu += threadCpuSeconds() - start;
    }
    state.counters["bubbles"] = static_cast<double>(salon->bubbles()->getChildrenCount());
    state.counters["drops"] = static_cast<double>(salon->drops()->getChildrenCount());
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_HairTowelAfterSuds)->Unit(benchmark::kMicrosecond);

// A whole frame (update and drawing) with 3,000 bubbles swelling and shrinking.
void BM_HairFrameWithBubbles(benchmark::State& state) {
    HairSalon* salon = salonWithSuds(3000, 0);
    bench::stepFrames(30);
    bench::measureSteadyFrames(state);
    state.counters["bubbles"] = static_cast<double>(salon->bubbles()->getChildrenCount());
    bench::endGame();
}
BENCHMARK(BM_HairFrameWithBubbles)->Unit(benchmark::kMillisecond);

// The dryer's touch-down (a flutter on every strand) and lift (every strand's actions stop).
void BM_HairDryerTouch(benchmark::State& state) {
    HairSalon* salon = openSalon();
    touchSalon(salon, 0, salon->nextArrowSprite()->getPosition());  // page 2 picks the dryer
    touchSalon(salon, 2, salon->nextArrowSprite()->getPosition());
    bench::stepFrames(30);
    double cpu = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        touchSalon(salon, 0, {400, 700});
        touchSalon(salon, 2, {400, 700});
        cpu += threadCpuSeconds() - start;
    }
    state.counters["dryer"] = salon->activeTool() == hair::Tool::Dryer;
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_HairDryerTouch)->Unit(benchmark::kMillisecond);

// A frame at rest: the hint hand, the wobbling shampoo, 600 strands drawn. Arg 1: without the
// hint and the face reactions (their timers make new actions every few seconds).
void BM_HairSteadyFrame(benchmark::State& state) {
    HairSalon* salon = openSalon();
    if (state.range(0) == 1) {
        salon->unschedule("ShowHint");
        salon->unschedule("Random_Animation");
        bench::stepFrames(200);
    }
    bench::measureSteadyFrames(state);
    bench::endGame();
}
BENCHMARK(BM_HairSteadyFrame)->ArgName("timers_off")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
