/*
 * Turns the plays and launch times into a list of goals, each with a limit and, where there is
 * data, a value. Of makes every fixed goal whether or not its size was played, so the table keeps
 * those rows, and then adds two more for each size that has plays. A goal starts out unmeasured
 * and counts as measured only once Measured has given it a value. Values are converted to the
 * goal's own unit before they are stored, because Met compares the plain numbers.
 */
#include "Goals.h"

#include <cstdio>
#include <utility>

namespace demo {

namespace {
constexpr double kDrawMedianGoal = 4.0;     // ms, at 3840x2160
constexpr double kWorstFrameGoal4K = 16.7;  // ms, one 60 Hz frame
constexpr double kGameP99Goal = 2.0;        // ms, every size
constexpr double kNoFrameOverGoal = 33.0;   // ms, every size
constexpr double kStartGoal = 100.0;        // ms

struct MemoryGoal {
    int width, height;
    double mebibytes;
};
constexpr MemoryGoal kMemoryGoals[] = {{1280, 720, 110}, {1920, 1080, 150}, {3840, 2160, 300}};

std::string SizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The pointer leads into the caller's vector and holds only while that is unchanged. A size listed
// without plays is passed over, so its goals stay unmeasured.
const SizePlays* Find(const std::vector<SizePlays>& sizes, int width, int height) {
    for (const SizePlays& size : sizes)
        if (size.width == width && size.height == height && !size.plays.empty()) return &size;
    return nullptr;
}

// Leaves `measured` false, so a goal that gets no value can never be met by its default of 0.
Goal Make(std::string figure, std::string unit, double limit, bool strict = false) {
    Goal goal;
    goal.figure = std::move(figure);
    goal.unit = std::move(unit);
    goal.limit = limit;
    goal.strict = strict;
    return goal;
}

void Measured(Goal& goal, double value) {
    goal.value = value;
    goal.measured = true;
}
}  // namespace

std::vector<Goal> Goals::Of(const std::vector<SizePlays>& sizes,
                            const std::vector<double>& startSeconds) {
    std::vector<Goal> goals;
    {
        // Both goals are made before the lookup so that they are listed even when this size was
        // not played.
        Goal draw = Make("3840x2160: the median frame's drawing", "ms", kDrawMedianGoal);
        Goal worst = Make("3840x2160: the worst frame of any screen", "ms", kWorstFrameGoal4K);
        if (const SizePlays* size = Find(sizes, 3840, 2160)) {
            const FrameFigures all = FrameTable::MedianFigures(size->plays);
            Measured(draw, all.drawMedian * 1e3);
            Measured(worst, all.frameWorst * 1e3);
        }
        goals.push_back(draw);
        goals.push_back(worst);
    }
    for (const MemoryGoal& memory : kMemoryGoals) {
        Goal goal = Make(SizeName(memory.width, memory.height) + ": peak resident memory", "MiB",
                         memory.mebibytes);
        // The peaks are a list of their own and can be empty although there are plays. Peaks of
        // 108, 112 and 115 MiB give 112, which misses the 110 MiB limit at 1280x720.
        if (const SizePlays* size = Find(sizes, memory.width, memory.height);
            size && !size->peakMiB.empty())
            Measured(goal, FrameTable::Percentile(size->peakMiB, 0.5));
        goals.push_back(goal);
    }
    {
        Goal start =
            Make(SizeName(kStartWidth, kStartHeight) + ": headless launch to the first frame", "ms",
                 kStartGoal);
        // Launch times arrive in seconds: a median of 0.094 becomes 94 ms and meets the limit of
        // 100.
        if (!startSeconds.empty()) Measured(start, FrameTable::Percentile(startSeconds, 0.5) * 1e3);
        goals.push_back(start);
    }
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Goal spikes = Make(SizeName(width, height) + ": the worst screen's worst frame / play p99",
                           "x", kSpikeGoal);
        if (const SizePlays* size = Find(sizes, width, height))
            Measured(spikes, FrameTable::WorstSpikeRatio(size->plays));
        goals.push_back(spikes);
    }
    // These rows follow the order of the caller's sizes and include sizes that have no fixed goal
    // above.
    for (const SizePlays& size : sizes) {
        if (size.plays.empty()) continue;
        const FrameFigures all = FrameTable::MedianFigures(size.plays);
        // The goal is strict, so a p99 of exactly 2 ms misses it, while the worst frame below may
        // equal its limit.
        Goal game =
            Make(SizeName(size.width, size.height) + ": game work p99", "ms", kGameP99Goal, true);
        Measured(game, all.gameP99 * 1e3);
        Goal frame = Make(SizeName(size.width, size.height) + ": the worst frame (none over 33 ms)",
                          "ms", kNoFrameOverGoal);
        Measured(frame, all.frameWorst * 1e3);
        goals.push_back(game);
        goals.push_back(frame);
    }
    return goals;
}

// Met uses the full value but the text shows two decimals, so a drawing median of 4.004 ms prints
// as 4.00 against 4.0 and still reads MISSED.
std::string Goals::Text(const std::vector<Goal>& goals) {
    std::string text;
    char line[256];
    for (const Goal& goal : goals) {
        // A dash takes the place of the value in a column of the same width, which keeps the
        // limits lined up.
        if (!goal.measured) {
            std::snprintf(line, sizeof line, "goal: %-58s %8s %-3s %s %6.1f: not measured\n",
                          goal.figure.c_str(), "-", goal.unit.c_str(),
                          goal.strict ? "< " : "<=", goal.limit);
        } else {
            std::snprintf(line, sizeof line, "goal: %-58s %8.2f %-3s %s %6.1f: %s\n",
                          goal.figure.c_str(), goal.value, goal.unit.c_str(),
                          goal.strict ? "< " : "<=", goal.limit, goal.Met() ? "met" : "MISSED");
        }
        text += line;
    }
    return text;
}

// Two sizes and three runs give 0, 1, 0, 1, 0, 1. With no sizes or no runs the order is empty.
std::vector<size_t> Goals::PlayOrder(size_t sizes, int runs) {
    std::vector<size_t> order;
    for (int run = 0; run < runs; ++run)
        for (size_t size = 0; size < sizes; ++size) order.push_back(size);
    return order;
}

}  // namespace demo
