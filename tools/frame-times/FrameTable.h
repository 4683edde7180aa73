// Frame times of one play, per screen: the median, 99th percentile and worst of the game's own
// work (hooks, routines, canvas) and of drawing, in first-shown order, with a row for all
// frames. The percentile is the nearest-rank one (the smallest time at or above which 1% of the
// frames lie). A screen with no frames has no row. Frames in which the demo wrote a screenshot
// are left out of the figures and only counted: their PNG encoding is the demo's cost.
//
// Spikes: each screen's worst frame is set against the 99th percentile frame (game work and
// drawing together) of the whole play; a screen meets the goal when its worst frame is at most
// kSpikeGoal times that. Several plays of the same road (MedianText) give one table of the
// median of each figure over the plays, the ratio taken from the medians.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DemoSession.h"

namespace demo {

struct FrameFigures {
    size_t frames = 0;
    double gameMedian = 0, gameP99 = 0, gameWorst = 0;  // seconds
    double drawMedian = 0, drawP99 = 0, drawWorst = 0;
    double frameP99 = 0;    // of the sum of both in one frame
    double frameWorst = 0;  // the worst sum of both in one frame
};

// A screen's worst frame may be this many times the whole play's p99 frame.
constexpr double kSpikeGoal = 2.0;

class FrameTable {
  public:
    void Add(const FrameSample& sample);

    // Figures of one screen, or of every frame when `screen` is empty.
    FrameFigures Figures(const std::string& screen = {}) const;
    const std::vector<std::string>& Screens() const { return order; }
    size_t ScreenshotFrames() const { return screenshotFrames; }
    // The table as text, times in milliseconds.
    std::string Text() const;
    // One table of several plays: each figure the median over the plays that showed the screen.
    static std::string MedianText(const std::vector<FrameTable>& plays);
    // Whether every screen's worst frame (medians over the plays) is within the spike goal.
    static bool SpikesWithinGoal(const std::vector<FrameTable>& plays);
    // The largest of the screens' worst frame / all p99 ratios (medians over the plays).
    static double WorstSpikeRatio(const std::vector<FrameTable>& plays);
    // The median over the plays of each figure of one screen (every frame: empty name).
    static FrameFigures MedianFigures(const std::vector<FrameTable>& plays,
                                      const std::string& screen = {});

    static double Percentile(std::vector<double> values, double fraction);

  private:
    struct Times {
        std::vector<double> game, draw, frame;
    };
    static FrameFigures FiguresOf(const Times& times);

    std::vector<std::string> order;
    std::map<std::string, Times> screens;
    Times all;
    size_t screenshotFrames = 0;
};

}  // namespace demo
