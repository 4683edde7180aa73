// Frame times of one play, per screen: the median, 99th percentile and worst of the game's own
// work (hooks, routines, canvas) and of drawing, in first-shown order, with a row for all
// frames. The percentile is the nearest-rank one (the smallest time at or above which 1% of the
// frames lie). A screen with no frames has no row. Frames in which the demo wrote a screenshot
// are left out of the figures and only counted: their PNG encoding is the demo's cost.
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
    double frameWorst = 0;  // the worst sum of both in one frame
};

class FrameTable {
  public:
    void Add(const FrameSample& sample);

    // Figures of one screen, or of every frame when `screen` is empty.
    FrameFigures Figures(const std::string& screen = {}) const;
    const std::vector<std::string>& Screens() const { return order; }
    size_t ScreenshotFrames() const { return screenshotFrames; }
    // The table as text, times in milliseconds.
    std::string Text() const;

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
