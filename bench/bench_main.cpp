// The benchmark binary's entry: every row of bench/ and bench/<activity>/, then the ratios of
// the rows that are measured against a peer or a baseline in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "FrameCost.h"

namespace {

// The usual console table, remembering each row's frame costs as it goes.
class CostReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto counter = [&run](const char* name) {
                auto found = run.counters.find(name);
                return found == run.counters.end() ? 0.0 : found->second.value;
            };
            if (run.counters.count("wall_ms")) {
                bench::measuredCosts()[run.benchmark_name()] = {
                    counter("thread_cpu_ms"), counter("process_cpu_ms"), counter("wall_ms")};
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CostReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::printComparisons();
    return 0;
}
