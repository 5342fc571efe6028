// The spa's costs on a real headless GL ES 2.0 context with the game's own pictures: one fast
// move of the bubble brush (40 points: 40 stamps and three walks of the 165 markers), the
// frame a mask is finished on (900 stamps over the face), a stage change with its snapshot,
// building the scene, and a frame at rest.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "../AllocationCounter.h"
#include "../FrameCost.h"
#include "../SceneBench.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "spa/SpaView.h"
#include "spa/SpaViewConfig.h"

// Reaches the scene's steps that no touch reaches alone.
struct SpaViewProbe {
    static void finishMask(SpaView& v) {
        v.currentTool = spa::kBubbleBrush;
        v.Mask_Done();
    }
    static void changeStage(SpaView& v, int step) { v.changeStage(step); }
};

namespace {

using namespace engine;

using bench::kFrame;
using bench::threadCpuSeconds;

// A fresh game with the spa running and settled, on the built assets.
SpaView* openSpa() {
    bench::freshGame(VELMORA_ASSETS_DIR, "/tmp");
    return bench::openScene<SpaView>(180);
}

struct Finger {
    Touch touch;
    void at(float x, float y) {
        touch.previousLocationInView = touch.locationInView;
        touch.locationInView = {x, 1024 - y};
    }
};

// The bubble brush held, moved 40 points a move back and forth along the chin, so the mask
// never completes: each move walks the markers three times and stamps 40 times.
void BM_SpaBubbleMove(benchmark::State& state) {
    SpaView* spa = openSpa();
    Finger finger;
    finger.at(261, 0.8f * 161 + 12.4f);
    finger.touch.previousLocationInView = finger.touch.locationInView;
    spa->onTouchesBegan({&finger.touch});
    finger.at(220, 180);
    spa->onTouchesMoved({&finger.touch});
    Renderer& renderer = Director::getInstance().getRenderer();
    const TouchList touches = {&finger.touch};  // made once: the host's own list is reused too
    double cpu = 0;
    std::size_t allocations = 0;
    int drawCalls = 0;
    int i = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        const int step = i % 20;  // 10 moves right, 10 back: 400 points a turn
        const float x = 220 + 40.0f * (step < 10 ? step + 1 : 19 - step);
        ++i;
        finger.at(x, 180);
        renderer.resetStats();
        const std::size_t before = bench::allocationCount();
        const double start = threadCpuSeconds();
        spa->onTouchesMoved(touches);
        cpu += threadCpuSeconds() - start;
        allocations += bench::allocationCount() - before;
        drawCalls += renderer.getDrawCalls();
        glFinish();  // the stamps, rasterised
    }
    meter.report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu / n;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["draw_calls"] = drawCalls / n;
    spa->onTouchesEnded({&finger.touch});
    bench::endGame();
}
BENCHMARK(BM_SpaBubbleMove)->Unit(benchmark::kMicrosecond);

// The fill of a finished mask: 900 stamps of the brush over the face area.
void BM_SpaMaskDone(benchmark::State& state) {
    SpaView* spa = openSpa();
    Renderer& renderer = Director::getInstance().getRenderer();
    int drawCalls = 0;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        renderer.resetStats();
        SpaViewProbe::finishMask(*spa);
        drawCalls += renderer.getDrawCalls();
        glFinish();
        bench::untimedFrames(state, meter, 1);
    }
    meter.report(state);
    state.counters["draw_calls"] = drawCalls / static_cast<double>(state.iterations());
    bench::endGame();
}
BENCHMARK(BM_SpaMaskDone)->Unit(benchmark::kMicrosecond);

// Next and Prev between stages 1 and 2: the tool reset and a fresh snapshot each time.
void BM_SpaStageChange(benchmark::State& state) {
    SpaView* spa = openSpa();
    int step = 1;
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        SpaViewProbe::changeStage(*spa, step);  // the snapshot draws into a render texture
        glFinish();
        step = -step;
        bench::untimedFrames(state, meter, 25);  // the slide
    }
    meter.report(state);
    bench::endGame();
}
BENCHMARK(BM_SpaStageChange)->Unit(benchmark::kMicrosecond);

// SpaView::create(): the layout read, every sprite, the panels, the markers, the first snapshot.
void BM_SpaSceneBuild(benchmark::State& state) {
    openSpa();
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        SpaView* spa = SpaView::create();  // its first snapshot draws
        spa->retain();
        glFinish();
        state.PauseTiming();
        meter.pause();
        AutoreleasePool::drain();
        spa->release();
        meter.resume();
        state.ResumeTiming();
    }
    meter.report(state);
    bench::endGame();
}
BENCHMARK(BM_SpaSceneBuild)->Unit(benchmark::kMillisecond);

// A frame at rest: the completion watcher, the running particle systems, drawing the scene.
void BM_SpaIdleFrame(benchmark::State& state) {
    openSpa();
    bench::measureSteadyFrames(state, "allocs");
    bench::endGame();
}
BENCHMARK(BM_SpaIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
