// What a finished frame costs, three ways: the calling thread's CPU time, the whole process's
// CPU time (Mesa's rasteriser threads included) and wall time. A benchmark measures its timed
// loop with a CostMeter, whose iterations must each end with the frame finished (glFinish),
// so nothing queued is left to be drawn after the span; the three figures become the row's
// counters, which the run's reporter remembers by row name so that rows can be compared.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct FrameCost {
    double threadMs = 0;
    double processMs = 0;
    double wallMs = 0;
};

class CostMeter {
public:
    CostMeter();
    // Leaves out what runs between pause and resume (a row's untimed set-up frames, which must
    // themselves end finished).
    void pause();
    void resume();
    // Per iteration of `state`, as the counters thread_cpu_ms, process_cpu_ms and wall_ms.
    void report(benchmark::State& state);

private:
    double thread_, process_, wall_;
    double pausedThread_ = 0, pausedProcess_ = 0, pausedWall_ = 0;  // time left out so far
    double pauseThread_ = 0, pauseProcess_ = 0, pauseWall_ = 0;     // when the pause began
};

// The costs of every row measured so far in this run, by row name (filled by the reporter).
std::map<std::string, FrameCost>& measuredCosts();

// A row to divide by another in the closing table: `what` says what the ratio shows.
void compareRows(const std::string& row, const std::string& baseline, const std::string& what);
// Prints "row / baseline" for each column of every pair whose two rows both ran.
void printComparisons();

}  // namespace bench
