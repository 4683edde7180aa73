// The benchmark program's entry: Google Benchmark's own run (flags, filter, table) with a
// reporter that also keeps each benchmark's time, then the goal summary (Goals.h) under the
// table.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Goals.h"

namespace {

// Passes every report on to the table's reporter and keeps the time per iteration of each run
// (the median when repetitions are asked for).
class RecordingReporter : public benchmark::BenchmarkReporter {
  public:
    explicit RecordingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                timings[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        shown_->ReportRuns(runs);
    }

    void Finalize() override { shown_->Finalize(); }

    bench::Timings timings;

  private:
    benchmark::BenchmarkReporter* shown_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fputs(bench::GoalSummary(reporter.timings).c_str(), stdout);
    return 0;
}
