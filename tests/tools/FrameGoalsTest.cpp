// The frame-time goal table: each figure the median over the plays (not their mean, first or
// worst), met up to and including the limit (under it for the strict goal), "not measured" for a
// size that was not played, and the plays of several sizes taking turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Goals.h"

namespace demo {
namespace {

// A play of 100 frames on one screen: 99 with these game and draw times, one worst frame.
FrameTable Play(double gameSeconds, double drawSeconds, double worstDrawSeconds) {
    // All frames are on one screen, so that screen's worst frame is also the worst of the whole
    // play.
    FrameTable table;
    for (int frame = 0; frame < 100; ++frame) {
        FrameSample sample;
        sample.frame = frame;
        sample.screen = "Decoration";
        sample.gameSeconds = gameSeconds;
        // Frame 50 alone gets the worst time. One frame in 100 moves neither the median nor the
        // p99, so a test can set the spike apart from the ordinary frames.
        sample.drawSeconds = frame == 50 ? worstDrawSeconds : drawSeconds;
        table.Add(sample);
    }
    return table;
}

// Returns a reference into the caller's list, so callers keep the goals in a local variable while
// they use the result.
const Goal& Find(const std::vector<Goal>& goals, const std::string& figure) {
    for (const Goal& goal : goals)
        if (goal.figure == figure) return goal;
    // An unknown name fails the test but does not end it. The static goal gives the caller
    // something valid to refer to until then.
    ADD_FAILURE() << "no goal " << figure;
    static const Goal none;
    return none;
}

TEST(FrameGoals, EachFigureIsTheMedianOverThePlays) {
    // Per play: drawing medians 2, 10 and 3.9 ms (mean 5.3, worst 10), worst frames 30, 10 and
    // 16 ms, peaks 120, 100 and 105 MiB.
    SizePlays uhd{3840, 2160, {}, {120, 100, 105}};
    uhd.plays = {Play(0, 0.002, 0.030), Play(0, 0.010, 0.010), Play(0, 0.0039, 0.016)};
    // The launch times are in seconds and out of order. Sorted they are 90, 95, 99, 300 and 500
    // ms, so the median is 99, while the first is 300 and the mean 216.8; both of those would miss
    // the 100 ms limit.
    const std::vector<Goal> goals = Goals::Of({uhd}, {0.300, 0.090, 0.095, 0.099, 0.500});

    const Goal& draw = Find(goals, "3840x2160: the median frame's drawing");
    // The limit is 4 ms, so the median of 3.9 meets it where the mean of 5.3 would not. The
    // tolerance allows for rounding when seconds become milliseconds.
    EXPECT_NEAR(draw.value, 3.9, 1e-9);
    EXPECT_TRUE(draw.Met());
    const Goal& worst = Find(goals, "3840x2160: the worst frame of any screen");
    // The slowest play's worst frame of 30 ms does not decide the figure: the middle of 10, 16 and
    // 30 does.
    EXPECT_NEAR(worst.value, 16.0, 1e-9);
    EXPECT_TRUE(worst.Met());
    EXPECT_NEAR(Find(goals, "3840x2160: peak resident memory").value, 105, 1e-9);
    const Goal& start = Find(goals, "1280x720: headless launch to the first frame");
    EXPECT_NEAR(start.value, 99, 1e-9);
    EXPECT_TRUE(start.Met());
}

TEST(FrameGoals, AFigureAtItsLimitMeetsItAndAboveMissesIt) {
    struct Case {
        const char* name;
        double drawSeconds, worstSeconds, peakMiB, startSeconds, gameSeconds;
        const char* figure;
        bool met;
    };
    // The rows come in pairs, one at the limit and one just above it, such as 16.7 and 16.71 ms.
    // Game work is the strict goal, so there 1.99 ms meets it and exactly 2 ms does not.
    const Case cases[] = {
        {"drawing at 4 ms", 0.004, 0.004, 100, 0.05, 0, "3840x2160: the median frame's drawing",
         true},
        {"drawing over 4 ms", 0.00401, 0.00401, 100, 0.05, 0,
         "3840x2160: the median frame's drawing", false},
        {"worst frame at 16.7 ms", 0.001, 0.0167, 100, 0.05, 0,
         "3840x2160: the worst frame of any screen", true},
        {"worst frame over 16.7 ms", 0.001, 0.01671, 100, 0.05, 0,
         "3840x2160: the worst frame of any screen", false},
        {"memory at 300 MiB", 0.001, 0.001, 300, 0.05, 0, "3840x2160: peak resident memory", true},
        {"memory over 300 MiB", 0.001, 0.001, 300.1, 0.05, 0, "3840x2160: peak resident memory",
         false},
        {"start at 100 ms", 0.001, 0.001, 100, 0.1, 0,
         "1280x720: headless launch to the first frame", true},
        {"start over 100 ms", 0.001, 0.001, 100, 0.1001, 0,
         "1280x720: headless launch to the first frame", false},
        {"game work under 2 ms", 0.001, 0.001, 100, 0.05, 0.00199, "3840x2160: game work p99",
         true},
        {"game work at 2 ms is not under it", 0.001, 0.001, 100, 0.05, 0.002,
         "3840x2160: game work p99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SizePlays uhd{3840, 2160, {}, {c.peakMiB}};
        // One play, one memory peak and one launch make each median the given value itself, so the
        // row's number is what gets compared with the limit.
        uhd.plays = {Play(c.gameSeconds, c.drawSeconds, c.worstSeconds)};
        const std::vector<Goal> goals = Goals::Of({uhd}, {c.startSeconds});
        const Goal& goal = Find(goals, c.figure);
        // Checked on its own because a goal that was not measured is not met either, and a missed
        // limit could otherwise pass for the wrong reason.
        EXPECT_TRUE(goal.measured);
        EXPECT_EQ(goal.Met(), c.met) << goal.value;
    }
}

TEST(FrameGoals, ASpikeOfTwiceThePlaysP99MeetsTheGoalAndMoreMissesIt) {
    // The play's p99 frame is 5 ms; one screen's worst frame is 10 ms, then 10.1 ms.
    for (const auto& [worst, met] : {std::pair{0.010, true}, std::pair{0.0101, false}}) {
        SizePlays hd{1920, 1080, {}, {100}};
        // Game time is 0, so only drawing counts. The p99 stays at 5 ms despite the spike, which
        // makes the ratios 10 / 5 = 2, still met, and 10.1 / 5 = 2.02, missed.
        hd.plays = {Play(0, 0.005, worst)};
        const std::vector<Goal> goals = Goals::Of({hd}, {});
        const Goal& goal = Find(goals, "1920x1080: the worst screen's worst frame / play p99");
        EXPECT_EQ(goal.Met(), met) << goal.value;
    }
}

TEST(FrameGoals, ASizeNotPlayedOrNoLaunchIsNotMeasuredAndNotMet) {
    SizePlays small{1280, 720, {}, {100}};
    small.plays = {Play(0, 0.001, 0.001)};
    // Only 1280x720 was played and the list of launches is empty, so the launch goal has no figure
    // even though it belongs to the size that was played.
    const std::vector<Goal> goals = Goals::Of({small}, {});
    for (const char* figure :
         {"3840x2160: the median frame's drawing", "3840x2160: the worst frame of any screen",
          "1920x1080: peak resident memory", "1280x720: headless launch to the first frame"}) {
        SCOPED_TRACE(figure);
        // Find would report a goal that is absent, so this also checks that goals without a figure
        // stay in the list.
        EXPECT_FALSE(Find(goals, figure).measured);
        EXPECT_FALSE(Find(goals, figure).Met());
    }
    // The size that was played is still judged as usual, whatever the other sizes lack.
    EXPECT_TRUE(Find(goals, "1280x720: peak resident memory").Met());
    EXPECT_NE(Goals::Text(goals).find("3840x2160: the median frame's drawing"), std::string::npos);
    EXPECT_NE(Goals::Text(goals).find("not measured"), std::string::npos);
}

TEST(FrameGoals, ThePlaysTakeTurnsBetweenTheSizes) {
    // The first argument is the number of sizes and the second the plays of each. Going round all
    // sizes before repeating one keeps a slow spell of the machine from falling on a single size.
    EXPECT_EQ(Goals::PlayOrder(3, 2), (std::vector<size_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(Goals::PlayOrder(1, 3), (std::vector<size_t>{0, 0, 0}));
    // Zero plays gives an empty order, whatever the number of sizes.
    EXPECT_TRUE(Goals::PlayOrder(2, 0).empty());
}

}  // namespace
}  // namespace demo
