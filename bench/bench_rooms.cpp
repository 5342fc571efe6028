// The rooms' set-up with their pictures in the texture cache and without (a room left for
// good lets its pictures go, so coming back reads them again), and the headless runner's peak
// resident memory over the whole chain and over many visits to the rooms.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameCost.h"
#include "SceneBench.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "shared/Activities.h"
#include "shared/ActivityLayer.h"

namespace {

using namespace engine;

// Building a room's layer (its layout read, every sprite, panel and effect made, its pictures
// uploaded), arg cold 1: right after a room was left, so every picture and page of the room is
// read from its file again, as on every visit; cold 0: with them in the cache. Arg room is the
// activity's number: every row of the activities' table has its two rows here.
void BM_RoomSetUp(benchmark::State& state) {
    const ActivityRow& room = *findActivity(static_cast<int>(state.range(0)));
    const bool cold = state.range(1) != 0;
    bench::freshGame(VELMORA_ASSETS_DIR, std::filesystem::temp_directory_path().string() + "/");
    // What the launch reads of every layout file, as before any room is entered.
    for (int i = 0; i < kActivityCount; ++i) {
        if (kActivities[i].readLayoutAtLaunch)
            kActivities[i].readLayoutAtLaunch();
    }
    bench::runLayer(engine::Node::create(), 1);
    TextureCache& cache = Director::getInstance().getTextureCache();
    // Warm: one room stands (not running) and holds its pictures for the builds measured.
    Node* holder = cold ? nullptr : room.layer();
    if (holder)
        holder->retain();
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        Node* layer = room.layer();
        if (!layer) {
            state.SkipWithError("the room's layer was not set up");
            break;
        }
        layer->retain();
        glFinish();
        state.PauseTiming();
        meter.pause();
        layer->release();
        AutoreleasePool::drain();
        if (cold)
            cache.removeUnusedTextures();
        meter.resume();
        state.ResumeTiming();
    }
    meter.report(state);
    state.SetLabel(room.folder);
    state.counters["cached_textures"] = static_cast<double>(cache.count());
    if (holder)
        holder->release();
    bench::endGame();
}
BENCHMARK(BM_RoomSetUp)
    ->ArgNames({"room", "cold"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        // Rows are registered before main: only the table's count is read here (a constant),
        // the rows themselves when they run.
        for (int cold : {0, 1})
            for (int number = 1; number <= kActivityCount; ++number) b->Args({number, cold});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The runner's script: launch, the main and level screens, then `visits` visits to the rooms in
// the chain's order (each room and back with the back key), the level screen's arrows walking
// the cards forth and back.
std::string visitsScript(int visits) {
    std::string script = "wait 0.5\ntap 398 177\nwait 1.5\ntap 499 416\nwait 3\n";
    for (int v = 0; v < visits; ++v) {
        const int card = v % 8 < 4 ? v % 8 : 7 - v % 8;  // 0 1 2 3 3 2 1 0 ...
        const int next = (v + 1) % 8 < 4 ? (v + 1) % 8 : 7 - (v + 1) % 8;
        script += "tap 384 550\nwait 3\nback\nwait 2\n";
        if (next > card)
            script += "tap 688 160\nwait 1.5\n";
        else if (next < card)
            script += "tap 80 160\nwait 1.5\n";
    }
    return script;
}

struct RunnerRun {
    bool ok = false;
    double peakMB = 0, cpuMs = 0, wallMs = 0;
};

// A velmora-headless run of `script`: its peak resident memory, CPU time and wall time.
// With `drawAll`, every frame is rasterised (--draw all), the first one included.
RunnerRun runRunner(const std::string& script, bool drawAll = false) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/velmora-visits-" +
                             std::to_string(::getpid()) + ".script";
    std::ofstream(path) << script;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout))
            ::_exit(127);
        ::execl(VELMORA_HEADLESS_RUNNER, VELMORA_HEADLESS_RUNNER, "--script", path.c_str(),
                "--assets", VELMORA_ASSETS_DIR, "--draw", drawAll ? "all" : "needed",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    RunnerRun run;
    run.ok = child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0;
    std::filesystem::remove(path);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// The whole chain as a child plays it (dressup_chain: every room through next, the wardrobe's
// picture and share) and 10 and 1,000 visits to the rooms: the peak resident memory in MB, and
// the run's process CPU. A visit's frames are not drawn (the runner draws only what a shot
// reads), so a visit costs what entering the room costs: building it and reading its pictures
// again, which is what letting them go on leaving asks for.
void BM_RunnerPeakMemory(benchmark::State& state) {
    const int visits = static_cast<int>(state.range(0));
    std::string script;
    if (visits == 0) {
        std::ifstream chain(VELMORA_CHAIN_SCRIPT);
        script.assign(std::istreambuf_iterator<char>(chain), std::istreambuf_iterator<char>());
    } else {
        script = visitsScript(visits);
    }
    RunnerRun run;
    for (auto _ : state) run = runRunner(script);
    if (!run.ok) {
        state.SkipWithError("velmora-headless did not run the script to its end");
        return;
    }
    state.counters["peak_mb"] = run.peakMB;
    state.counters["process_cpu_s"] = run.cpuMs / 1e3;
    if (visits > 0)
        state.counters["cpu_ms_per_visit"] = run.cpuMs / visits;
    state.SetLabel(visits == 0 ? "the whole chain" : std::to_string(visits) + " visits");
}
BENCHMARK(BM_RunnerPeakMemory)
    ->ArgName("visits")
    ->Arg(0)
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Launch to first frame: the runner started, its GL context made, the game launched and its
// first frame (the splash) drawn and finished, then the process ends; whole-process CPU and wall
// time of the run, as a phone's cold start.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const RunnerRun run = runRunner("frames 1\n", true);
        if (!run.ok) {
            state.SkipWithError("velmora-headless did not launch");
            return;
        }
        cpu += run.cpuMs;
        wall += run.wallMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = cpu / n;
    state.counters["wall_ms"] = wall / n;
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
