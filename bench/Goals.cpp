/*
 * Turns repeated benchmark runs into the goal lines printed under the table. GoalSummary drives
 * the rest: a goal whose two names are both in `ran` goes through AlternateRuns, then MedianRatio,
 * and the result is held against the goal's limit. Benchmarks are reached only through the `run`
 * callback, and times stay in seconds until Range prints them as milliseconds. A run without a
 * time costs only its own goal, which gets a "not measured" line while the loop goes on.
 */
#include "Goals.h"

#include <algorithm>
#include <cstdio>

namespace bench {

const std::vector<Goal>& Goals() {
    // The names are looked up as exact strings in the timings, so they must repeat the registered
    // argument names, order and values.
    static const std::vector<Goal> goals = {
        {"flood fill, maze 1886x1080 / OpenCV 8UC3", "BM_FloodFill/canvas:0/maze:1",
         "BM_OpenCvFloodFill/canvas:0/maze:1/channels:3", 0.5},
        {"flood fill, maze 4096x4096 / OpenCV 8UC3", "BM_FloodFill/canvas:1/maze:1",
         "BM_OpenCvFloodFill/canvas:1/maze:1/channels:3", 0.5},
        {"flood fill, uniform 1886x1080 / memset", "BM_FloodFill/canvas:0/maze:0",
         "BM_CanvasMemset/canvas:0", 2.0},
        {"flood fill, uniform 4096x4096 / memset", "BM_FloodFill/canvas:1/maze:0",
         "BM_CanvasMemset/canvas:1", 2.0},
    };
    return goals;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    // Only the middle element is put in its sorted place, with nothing larger before it. For {4,
    // 1, 3, 2} `middle` is 2 and holds 3, the larger of the first two is 2, and the result is 2.5.
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    if (values.size() % 2 == 1) return values[middle];
    const double upper = values[middle];
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2;
}

GoalRuns AlternateRuns(const Goal& goal, int rounds, const RunBenchmark& run) {
    GoalRuns runs;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<double> ours = run(goal.numerator);
        // The peer is skipped when ours gave no time, and both times are stored together, so the
        // two vectors keep equal lengths.
        const std::optional<double> peer = ours ? run(goal.denominator) : std::nullopt;
        if (!ours || !peer) {
            runs.failed = true;
            break;
        }
        runs.ours.push_back(*ours);
        runs.peer.push_back(*peer);
    }
    return runs;
}

double MedianRatio(const GoalRuns& runs) {
    std::vector<double> ratios;
    for (size_t i = 0; i < runs.ours.size() && i < runs.peer.size(); ++i) {
        if (runs.peer[i] > 0) ratios.push_back(runs.ours[i] / runs.peer[i]);
    }
    return Median(ratios);
}

namespace {

std::string Range(const std::vector<double>& seconds) {
    // `seconds` must not be empty, since both iterators are dereferenced; GoalSummary checks that
    // before it calls.
    const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.3g-%.3g ms", *low * 1e3, *high * 1e3);
    return text;
}

}  // namespace

std::string GoalSummary(const std::vector<Goal>& goals, const Timings& ran, int rounds,
                        const RunBenchmark& run) {
    std::string text;
    char line[512];
    for (const Goal& goal : goals) {
        const bool haveNumerator = ran.count(goal.numerator) != 0;
        const bool haveDenominator = ran.count(goal.denominator) != 0;
        if (!haveNumerator && !haveDenominator) continue;  // filtered out of this run
        if (!haveNumerator || !haveDenominator) {
            std::snprintf(line, sizeof line, "%-44s  not measured: %s did not run\n", goal.name,
                          haveNumerator ? goal.denominator : goal.numerator);
        } else {
            const GoalRuns runs = AlternateRuns(goal, rounds, run);
            if (runs.failed || runs.ours.empty()) {
                std::snprintf(line, sizeof line,
                              "%-44s  not measured: a run gave no time after %zu pairs\n",
                              goal.name, runs.ours.size());
            } else {
                const double ratio = MedianRatio(runs);
                std::snprintf(line, sizeof line,
                              "%-44s %6.2f  (at most %.2f)  %-6s  ours %s, peer %s\n", goal.name,
                              ratio, goal.limit, ratio <= goal.limit ? "met" : "missed",
                              Range(runs.ours).c_str(), Range(runs.peer).c_str());
            }
        }
        text += line;
    }
    if (!text.empty()) {
        text = "Goals, each the median ratio of " + std::to_string(rounds) +
               " runs alternated with its peer:\n" + text;
    }
    return text;
}

}  // namespace bench
