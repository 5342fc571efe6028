/*
 * Measures a benchmark's timed loop by reading three clocks at construction and again in report,
 * subtracting the paused spans and dividing by the iterations. Row pairs to compare are registered
 * separately and joined to the measured costs by row name only when the closing table is printed,
 * so a pair may be registered before its rows have run.
 */
#include "FrameCost.h"

#include <time.h>

#include <cstdio>

namespace bench {
namespace {

double seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Comparison {
    std::string row, baseline, what;
};

// A function-local static is built on first use, so a pair can be registered even from another
// file's static initialiser.
std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> all;
    return all;
}

}  // namespace

CostMeter::CostMeter()
    : thread_(seconds(CLOCK_THREAD_CPUTIME_ID)),
      process_(seconds(CLOCK_PROCESS_CPUTIME_ID)),
      wall_(seconds(CLOCK_MONOTONIC)) {}

void CostMeter::pause() {
    pauseThread_ = seconds(CLOCK_THREAD_CPUTIME_ID);
    pauseProcess_ = seconds(CLOCK_PROCESS_CPUTIME_ID);
    pauseWall_ = seconds(CLOCK_MONOTONIC);
}

void CostMeter::resume() {
    // Adds this pause to the total, so a meter can be paused repeatedly; each resume needs its own
    // pause first, since it measures from the readings that pause stored.
    pausedThread_ += seconds(CLOCK_THREAD_CPUTIME_ID) - pauseThread_;
    pausedProcess_ += seconds(CLOCK_PROCESS_CPUTIME_ID) - pauseProcess_;
    pausedWall_ += seconds(CLOCK_MONOTONIC) - pauseWall_;
}

void CostMeter::report(benchmark::State& state) {
    // With no iterations the divisor is 1, which avoids dividing by zero. For example, a 3 s span
    // with 1 s paused over 100 iterations gives (3 - 1) * 1e3 / 100 = 20 ms.
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    FrameCost cost;
    cost.threadMs = (seconds(CLOCK_THREAD_CPUTIME_ID) - thread_ - pausedThread_) * 1e3 / n;
    cost.processMs = (seconds(CLOCK_PROCESS_CPUTIME_ID) - process_ - pausedProcess_) * 1e3 / n;
    cost.wallMs = (seconds(CLOCK_MONOTONIC) - wall_ - pausedWall_) * 1e3 / n;
    state.counters["thread_cpu_ms"] = cost.threadMs;
    state.counters["process_cpu_ms"] = cost.processMs;
    state.counters["wall_ms"] = cost.wallMs;
}

std::map<std::string, FrameCost>& measuredCosts() {
    static std::map<std::string, FrameCost> costs;
    return costs;
}

void compareRows(const std::string& row, const std::string& baseline, const std::string& what) {
    comparisons().push_back({row, baseline, what});
}

void printComparisons() {
    bool header = false;
    for (const Comparison& c : comparisons()) {
        auto a = measuredCosts().find(c.row), b = measuredCosts().find(c.baseline);
        // A row that did not run has no entry, so its pair is skipped, and the header waits for
        // the first complete pair.
        if (a == measuredCosts().end() || b == measuredCosts().end())
            continue;
        if (!header) {
            std::printf("\nRatios measured in this run (row / baseline; below 1 means cheaper):\n");
            std::printf("%-44s %-34s %8s %8s %8s  %s\n", "row", "baseline", "thread", "process",
                        "wall", "what");
            header = true;
        }
        // 3 ms against 4 ms prints 0.75; a zero baseline prints 0.00, which means no ratio rather
        // than a free row.
        auto ratio = [](double x, double y) { return y > 0 ? x / y : 0.0; };
        std::printf("%-44s %-34s %8.2f %8.2f %8.2f  %s\n", c.row.c_str(), c.baseline.c_str(),
                    ratio(a->second.threadMs, b->second.threadMs),
                    ratio(a->second.processMs, b->second.processMs),
                    ratio(a->second.wallMs, b->second.wallMs), c.what.c_str());
    }
    std::fflush(stdout);
}

}  // namespace bench
