// The speed goals the benchmarks are held to, each a ratio of two benchmarks' real times (ours
// over its peer: the same machine, the same pixels), and the summary that `make bench` prints
// under the Google Benchmark table: each goal with its figure and "met" or "missed".
//
// One run's ratio swings with whatever else the machine does at that moment, so each goal is
// measured again after the table: its two benchmarks run in turn in the same process (ours, the
// peer, ours, the peer, ...), each pair gives a ratio, and the goal's figure is the median of the
// pairs' ratios. A goal is measured when both its benchmarks ran in the table (a filter that
// leaves out one of them says so instead). A new goal is one more line in kGoals (Goals.cpp).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Goal {
    const char* name;
    const char* numerator;  // full benchmark names, as the table prints them
    const char* denominator;
    double limit;  // met when numerator / denominator <= limit
};

// Seconds per iteration of each benchmark that ran without an error, by name.
using Timings = std::map<std::string, double>;

// Runs one benchmark by its full name and returns its seconds per iteration, or nothing when it
// did not run or stopped with an error.
using RunBenchmark = std::function<std::optional<double>(const std::string& name)>;

// Pairs of alternated runs per goal unless the command line asks for another count.
constexpr int kDefaultGoalRounds = 10;
constexpr int kMinimumGoalRounds = 5;

// The median of `values` (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

// The figures of one goal: the per-iteration seconds of each pair, in the order they ran.
struct GoalRuns {
    std::vector<double> ours, peer;
    bool failed = false;  // a run gave no time; the pairs before it are kept
};

// Runs `goal`'s two benchmarks `rounds` times in turn, ours first, and stops at the first run
// that gives no time.
GoalRuns AlternateRuns(const Goal& goal, int rounds, const RunBenchmark& run);

// The median of the pairs' ratios (ours / peer); 0 when there is no pair.
double MedianRatio(const GoalRuns& runs);

// One line per goal among `goals` whose benchmarks both appear in `ran` (the table's run): its
// median ratio over `rounds` alternated pairs run with `run`, the range of both sides, and "met"
// or "missed". A goal with only one of them in `ran` names the missing one; a goal with neither
// is left out. Empty when no goal is left.
std::string GoalSummary(const std::vector<Goal>& goals, const Timings& ran, int rounds,
                        const RunBenchmark& run);

// The goals the benchmarks are held to.
const std::vector<Goal>& Goals();

}  // namespace bench
