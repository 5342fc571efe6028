// The second peer: SFML drawing the busy frame's workload from one atlas texture
// (bench/sfml_peer/), measured in a process of its own and compared with BM_BusyFrame/mode:2 in
// the closing table. Without an X display (DISPLAY unset; run the benchmarks under xvfb-run) the
// row says so and is skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameCost.h"

namespace {

void BM_PeerSfmlBusyFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("SFML needs an X display for its GL context (run under xvfb-run)");
        return;
    }
    constexpr int kFrames = 40;
    const std::string command = std::string(VELMORA_SFML_PEER) + " " + std::to_string(scale) + " " +
                                std::to_string(kFrames);
    bench::FrameCost cost;
    bool measured = false;
    for (auto _ : state) {
        if (FILE* peer = ::popen(command.c_str(), "r")) {
            measured = std::fscanf(peer, "%lf %lf %lf", &cost.threadMs, &cost.processMs,
                                   &cost.wallMs) == 3;
            measured = ::pclose(peer) == 0 && measured;
        }
    }
    if (!measured) {
        state.SkipWithError("SFML cannot draw here");
        return;
    }
    state.counters["thread_cpu_ms"] = cost.threadMs;
    state.counters["process_cpu_ms"] = cost.processMs;
    state.counters["wall_ms"] = cost.wallMs;
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_PeerSfmlBusyFrame)
    ->ArgName("scale")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

const bool kComparisons = [] {
    bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:0/atlas:1",
                       "BM_PeerSfmlBusyFrame/scale:1/iterations:1",
                       "busy frame, one atlas: project / SFML from one atlas");
    bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:0/atlas:0",
                       "BM_PeerSfmlBusyFrame/scale:1/iterations:1",
                       "busy frame, separate pictures: project / SFML from one atlas");
    return true;
}();

}  // namespace
