// The goal table of the frame-time figures: each goal with its figure, its limit and met or
// missed, from the plays of every size and the headless launches. Each figure is a median over
// the plays (or launches): the median of each play's figure (FrameTable::MedianFigures; with an
// even count the lower of the middle two). A goal whose size was not played, or whose launches
// all failed, is "not measured".
//
// The goals: at 3840x2160 the median frame's drawing at most 4 ms and the worst frame (game work
// and drawing) at most 16.7 ms; the peak resident memory at most 110 / 150 / 300 MiB at 1280x720
// / 1920x1080 / 3840x2160; the headless launch to the first frame at 1280x720 at most 100 ms;
// every screen's worst frame at most kSpikeGoal times the play's p99 frame at 1280x720 and
// 1920x1080; and at every size played the game's work under 2 ms at the 99th percentile and no
// frame over 33 ms.
//
// The plays of several sizes take turns (PlayOrder): one play of each size in the order given,
// then again, so that each size sees the same changes of the machine's load.
#pragma once

#include <string>
#include <vector>

#include "FrameTable.h"

namespace demo {

struct SizePlays {
    int width = 0, height = 0;
    std::vector<FrameTable> plays;
    std::vector<double> peakMiB;  // one per play
};

struct Goal {
    std::string figure;
    std::string unit;       // "ms", "MiB" or "x"
    double value = 0;       // in the unit
    double limit = 0;       // in the unit
    bool strict = false;    // the value must stay under the limit, not reach it
    bool measured = false;  // false: the size was not played, or no launch reached its frame

    bool Met() const { return measured && (strict ? value < limit : value <= limit); }
};

class Goals {
  public:
    static constexpr int kStartWidth = 1280, kStartHeight = 720;

    // `startSeconds`: the headless launches to the first frame at kStartWidth x kStartHeight that
    // reached it.
    static std::vector<Goal> Of(const std::vector<SizePlays>& sizes,
                                const std::vector<double>& startSeconds);
    // One line per goal: the figure, the value against the limit, met, MISSED or not measured.
    static std::string Text(const std::vector<Goal>& goals);
    // The size (its index among `sizes`) of each play in the order they are played: the sizes
    // in turn, `runs` rounds.
    static std::vector<size_t> PlayOrder(size_t sizes, int runs);
};

}  // namespace demo
