/*
 * Holds the table of speed goals and turns a run's recorded times into the summary text. For each
 * goal it looks up both benchmarks by name, divides their times and judges the ratio against the
 * limit.
 */
#include "Goals.h"

#include <cstdio>

namespace bench {

namespace {

// The names are exact lookup keys, arguments included, so renaming a benchmark or its arguments
// means changing them here too.
constexpr Goal kGoals[] = {
    {"flood fill, maze 1886x1080 / OpenCV 8UC3", "BM_FloodFill/canvas:0/maze:1",
     "BM_OpenCvFloodFill/canvas:0/maze:1/channels:3", 0.5},
    {"flood fill, maze 4096x4096 / OpenCV 8UC3", "BM_FloodFill/canvas:1/maze:1",
     "BM_OpenCvFloodFill/canvas:1/maze:1/channels:3", 0.5},
    {"flood fill, uniform 1886x1080 / memset", "BM_FloodFill/canvas:0/maze:0",
     "BM_CanvasMemset/canvas:0", 2.0},
    {"flood fill, uniform 4096x4096 / memset", "BM_FloodFill/canvas:1/maze:0",
     "BM_CanvasMemset/canvas:1", 2.0},
};

}  // namespace

std::string GoalSummary(const Timings& timings) {
    std::string text;
    char line[256];
    for (const Goal& goal : kGoals) {
        const auto numerator = timings.find(goal.numerator);
        const auto denominator = timings.find(goal.denominator);
        const bool haveNumerator = numerator != timings.end();
        const bool haveDenominator = denominator != timings.end();
        if (!haveNumerator && !haveDenominator) continue;  // filtered out of this run
        if (!haveNumerator || !haveDenominator) {
            std::snprintf(line, sizeof line, "%-44s  not measured: %s did not run\n", goal.name,
                          haveNumerator ? goal.denominator : goal.numerator);
        } else {
            const double ratio = numerator->second / denominator->second;
            // The unrounded ratio is judged: 0.504 against 0.5 prints as 0.50 but is missed.
            std::snprintf(line, sizeof line, "%-44s %6.2f  (at most %.2f)  %s\n", goal.name, ratio,
                          goal.limit, ratio <= goal.limit ? "met" : "missed");
        }
        text += line;
    }
    // The heading is added only when some goal produced a line, so a run filtered down to other
    // benchmarks gives an empty string.
    if (!text.empty()) text = "Goals, as ratios of real time in this run:\n" + text;
    return text;
}

}  // namespace bench
