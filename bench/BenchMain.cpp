// The benchmark program's entry: Google Benchmark's own run (flags, filter, table) with a
// reporter that also keeps each benchmark's time, then the goals (Goals.h): each goal whose two
// benchmarks ran in the table is run again as alternated pairs, quietly, and summed up under the
// table. `--goal_rounds=N` sets the number of pairs (at least five; ten when not given).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Goals.h"

namespace {

// Keeps the time per iteration of each run (the median when repetitions are asked for) and
// passes every report on to the table's reporter, when there is one.
class RecordingReporter : public benchmark::BenchmarkReporter {
  public:
    explicit RecordingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override {
        return shown_ ? shown_->ReportContext(context) : true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                timings[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        if (shown_) shown_->ReportRuns(runs);
    }

    void Finalize() override {
        if (shown_) shown_->Finalize();
    }

    bench::Timings timings;

  private:
    benchmark::BenchmarkReporter* shown_;
};

// A filter that matches exactly the benchmark named `name`.
std::string ExactFilter(const std::string& name) {
    std::string filter = "^";
    for (char c : name) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) filter += '\\';
        filter += c;
    }
    return filter + "$";
}

// Takes `--goal_rounds=N` out of the arguments (Google Benchmark refuses flags it does not know).
int TakeGoalRounds(int& argc, char** argv) {
    constexpr const char* kFlag = "--goal_rounds=";
    int rounds = bench::kDefaultGoalRounds;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            rounds = std::atoi(argv[i] + std::strlen(kFlag));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return std::max(rounds, bench::kMinimumGoalRounds);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = TakeGoalRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter table(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&table);

    RecordingReporter quiet(nullptr);
    const bench::RunBenchmark runOne = [&quiet](const std::string& name) -> std::optional<double> {
        quiet.timings.clear();
        benchmark::RunSpecifiedBenchmarks(&quiet, ExactFilter(name));
        const auto found = quiet.timings.find(name);
        if (found == quiet.timings.end()) return std::nullopt;
        return found->second;
    };
    std::fputs(bench::GoalSummary(bench::Goals(), table.timings, rounds, runOne).c_str(), stdout);
    benchmark::Shutdown();
    return 0;
}
