// The goal summary of the benchmark program: which runs it asks for and in what order, and how it
// turns their times into a goal's figure. The runs here are scripted, not timed.
#include "Goals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bench {
namespace {

const Goal kGoal{"fill / peer", "BM_Ours", "BM_Peer", 0.5};

// Answers each run with the next scripted time, and records the names asked for.
struct ScriptedRuns {
    std::vector<std::optional<double>> times;
    std::vector<std::string> asked;
    RunBenchmark Runner() {
        return [this](const std::string& name) -> std::optional<double> {
            asked.push_back(name);
            if (asked.size() > times.size()) return std::nullopt;
            return times[asked.size() - 1];
        };
    }
};

TEST(GoalsTest, MedianTakesTheMiddleOfUnsortedValues) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const Case cases[] = {
        {{}, 0},
        {{3}, 3},
        {{5, 1, 3}, 3},
        {{4, 1, 3, 2}, 2.5},  // even count: the mean of the middle two
        {{9, 9, 1, 1, 8, 2}, 5},
        {{7, 7, 7, 1, 7}, 7},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Median(c.values), c.median);
}

TEST(GoalsTest, RunsAlternateOursAndThePeerAndKeepEachPairTogether) {
    ScriptedRuns script{{1, 10, 2, 20, 3, 30, 4, 40, 5, 50}, {}};
    const GoalRuns runs = AlternateRuns(kGoal, 5, script.Runner());
    const std::vector<std::string> order = {"BM_Ours", "BM_Peer", "BM_Ours", "BM_Peer", "BM_Ours",
                                            "BM_Peer", "BM_Ours", "BM_Peer", "BM_Ours", "BM_Peer"};
    EXPECT_EQ(script.asked, order);
    EXPECT_EQ(runs.ours, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(runs.peer, (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_FALSE(runs.failed);
}

TEST(GoalsTest, ARunWithoutATimeEndsTheGoalsRuns) {
    struct Case {
        const char* name;
        std::vector<std::optional<double>> times;
        size_t asked, pairs;
    };
    const Case cases[] = {
        {"ours fails: the peer is not run", {1, 2, std::nullopt}, 3, 1},
        {"the peer fails", {1, 2, 3, std::nullopt}, 4, 1},
        {"the first run fails", {std::nullopt}, 1, 0},
    };
    for (const Case& c : cases) {
        ScriptedRuns script{c.times, {}};
        const GoalRuns runs = AlternateRuns(kGoal, 5, script.Runner());
        EXPECT_TRUE(runs.failed) << c.name;
        EXPECT_EQ(script.asked.size(), c.asked) << c.name;
        EXPECT_EQ(runs.ours.size(), c.pairs) << c.name;
        EXPECT_EQ(runs.peer.size(), c.pairs) << c.name;
    }
}

// Each pair's ratio is taken first: a slow moment of the machine slows both runs of a pair, and
// the ratio of the two sides' medians would mix runs of different moments.
TEST(GoalsTest, TheFigureIsTheMedianOfThePairsRatios) {
    GoalRuns runs;
    runs.ours = {1, 2, 10};
    runs.peer = {2, 10, 1};  // ratios 0.5, 0.2, 10; the sides' medians would give 1
    EXPECT_DOUBLE_EQ(MedianRatio(runs), 0.5);
    EXPECT_DOUBLE_EQ(MedianRatio(GoalRuns{}), 0);
}

TEST(GoalsTest, SummaryMeasuresOnlyTheGoalsWhoseBenchmarksBothRan) {
    const std::vector<Goal> goals = {
        {"both ran, met", "BM_A", "BM_B", 0.5},
        {"both ran, missed", "BM_C", "BM_D", 0.5},
        {"peer filtered out", "BM_E", "BM_F", 0.5},
        {"neither ran", "BM_G", "BM_H", 0.5},
    };
    const Timings ran = {{"BM_A", 1}, {"BM_B", 1}, {"BM_C", 1}, {"BM_D", 1}, {"BM_E", 1}};
    std::vector<std::string> asked;
    const RunBenchmark run = [&asked](const std::string& name) -> std::optional<double> {
        asked.push_back(name);
        if (name == "BM_A") return 0.004;  // exactly at the limit: met
        if (name == "BM_C") return 0.0051;
        return 0.008;
    };
    const std::string summary = GoalSummary(goals, ran, 5, run);

    EXPECT_EQ(asked.size(), 20u);  // five pairs of each measured goal, none of the others
    for (const std::string& name : asked) EXPECT_TRUE(name < "BM_E") << name;
    EXPECT_NE(summary.find("median ratio of 5 runs"), std::string::npos) << summary;
    EXPECT_NE(summary.find("both ran, met"), std::string::npos) << summary;
    const auto lineOf = [&summary](const std::string& goal) {
        const size_t at = summary.find(goal);
        return at == std::string::npos ? std::string()
                                       : summary.substr(at, summary.find('\n', at) - at);
    };
    EXPECT_NE(lineOf("both ran, met").find("0.50  (at most 0.50)  met"), std::string::npos)
        << summary;
    EXPECT_NE(lineOf("both ran, met").find("ours 4-4 ms, peer 8-8 ms"), std::string::npos)
        << summary;
    EXPECT_NE(lineOf("both ran, missed").find("0.64  (at most 0.50)  missed"), std::string::npos)
        << summary;
    EXPECT_NE(lineOf("peer filtered out").find("not measured: BM_F did not run"), std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("neither ran"), std::string::npos) << summary;

    EXPECT_EQ(GoalSummary(goals, {}, 5, run), "");
}

TEST(GoalsTest, SummarySaysWhenAGoalsRunsFail) {
    const std::vector<Goal> goals = {kGoal};
    const Timings ran = {{"BM_Ours", 1}, {"BM_Peer", 1}};
    ScriptedRuns script{{1, 2, 1, std::nullopt}, {}};
    const std::string summary = GoalSummary(goals, ran, 5, script.Runner());
    EXPECT_NE(summary.find("not measured: a run gave no time after 1 pairs"), std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("met"), std::string::npos) << summary;
}

}  // namespace
}  // namespace bench
