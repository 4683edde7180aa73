/*
 * Sorts frame samples by screen and reduces them to medians, 99th percentiles and worst times. Add
 * stores each counted sample twice, under its screen and under the whole play, and the figures are
 * worked out from the raw times whenever they are asked for. Across several plays, MedianFigures
 * first reduces each play and then takes the median of each figure; the text table and the spike
 * checks both build on that. Times stay in seconds until they are printed.
 */
#include "FrameTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demo {

void FrameTable::Add(const FrameSample& sample) {
    // This comes before the screen is registered, so a screen seen only in screenshot frames gets
    // no row.
    if (sample.demoScreenshot) {
        ++screenshotFrames;
        return;
    }
    // The map sorts by name, so the order of first showing is kept separately; `added` is true
    // only the first time a screen turns up.
    auto [found, added] = screens.try_emplace(sample.screen);
    if (added) order.push_back(sample.screen);
    for (Times* times : {&found->second, &all}) {
        times->game.push_back(sample.gameSeconds);
        times->draw.push_back(sample.drawSeconds);
        times->frame.push_back(sample.gameSeconds + sample.drawSeconds);
    }
}

// The values come by copy because nth_element reorders them. For 150 values at 0.99 the rank is
// ceil(148.5) = 149, so index 148 is returned; for 4 values at 0.5 the rank is 2, the lower of the
// middle two.
double FrameTable::Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    // A fraction of 0 gives rank 0, and taking one from that would wrap around as an unsigned
    // index. The clamp keeps the rank between 1 and the number of values.
    const size_t index =
        static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index];
}

// The frame figures come from the sums stored per frame, not from adding up the others. With
// frames of 5 + 1 and 1 + 5 ms the worst frame is 6 ms, while the two worst parts would add up to
// 10.
FrameFigures FrameTable::FiguresOf(const Times& times) {
    FrameFigures figures;
    figures.frames = times.game.size();
    // Without times max_element would return the end iterator, which must not be dereferenced.
    if (times.game.empty()) return figures;
    figures.gameMedian = Percentile(times.game, 0.5);
    figures.gameP99 = Percentile(times.game, 0.99);
    figures.gameWorst = *std::max_element(times.game.begin(), times.game.end());
    figures.drawMedian = Percentile(times.draw, 0.5);
    figures.drawP99 = Percentile(times.draw, 0.99);
    figures.drawWorst = *std::max_element(times.draw.begin(), times.draw.end());
    figures.frameP99 = Percentile(times.frame, 0.99);
    figures.frameWorst = *std::max_element(times.frame.begin(), times.frame.end());
    return figures;
}

// Plays that never showed the screen are left out instead of counting as zeros, which would pull
// the medians down. If none showed it, all figures are zero.
FrameFigures FrameTable::MedianFigures(const std::vector<FrameTable>& plays,
                                       const std::string& screen) {
    std::vector<FrameFigures> shown;
    for (const FrameTable& play : plays)
        if (FrameFigures f = play.Figures(screen); f.frames > 0) shown.push_back(f);
    FrameFigures median;
    if (shown.empty()) return median;
    // Takes a pointer to a member and finds the median of that one figure. Every figure is treated
    // alone, so the values in one row can come from different plays.
    auto of = [&](auto field) {
        std::vector<double> values;
        for (const FrameFigures& f : shown) values.push_back(static_cast<double>(f.*field));
        return Percentile(std::move(values), 0.5);
    };
    median.frames = static_cast<size_t>(of(&FrameFigures::frames));
    median.gameMedian = of(&FrameFigures::gameMedian);
    median.gameP99 = of(&FrameFigures::gameP99);
    median.gameWorst = of(&FrameFigures::gameWorst);
    median.drawMedian = of(&FrameFigures::drawMedian);
    median.drawP99 = of(&FrameFigures::drawP99);
    median.drawWorst = of(&FrameFigures::drawWorst);
    median.frameP99 = of(&FrameFigures::frameP99);
    median.frameWorst = of(&FrameFigures::frameWorst);
    return median;
}

namespace {
// The screens of the plays in first-shown order, the first play's first.
std::vector<std::string> ScreensOf(const std::vector<FrameTable>& plays) {
    std::vector<std::string> screens;
    for (const FrameTable& play : plays)
        for (const std::string& screen : play.Screens())
            if (std::find(screens.begin(), screens.end(), screen) == screens.end())
                screens.push_back(screen);
    return screens;
}

// A worst frame of 30 ms against a p99 of 20 ms gives 1.5. A p99 of zero gives 0 instead of a
// division by zero, and so counts as within the goal.
double SpikeRatio(const FrameFigures& screen, const FrameFigures& all) {
    return all.frameP99 > 0 ? screen.frameWorst / all.frameP99 : 0;
}
}  // namespace

// The divisor is the p99 of the whole play, not the screen's own. Without any plays the result is
// 0, which SpikesWithinGoal accepts.
double FrameTable::WorstSpikeRatio(const std::vector<FrameTable>& plays) {
    const FrameFigures all = MedianFigures(plays);
    double worst = 0;
    for (const std::string& screen : ScreensOf(plays))
        worst = std::max(worst, SpikeRatio(MedianFigures(plays, screen), all));
    return worst;
}

bool FrameTable::SpikesWithinGoal(const std::vector<FrameTable>& plays) {
    return WorstSpikeRatio(plays) <= kSpikeGoal;
}

// An unknown screen gives zero figures and is not added to the map.
FrameFigures FrameTable::Figures(const std::string& screen) const {
    if (screen.empty()) return FiguresOf(all);
    auto found = screens.find(screen);
    return found == screens.end() ? FrameFigures{} : FiguresOf(found->second);
}

// The median of a single play is its own figure, so one table serves both cases.
std::string FrameTable::Text() const {
    return MedianText({*this});
}

std::string FrameTable::MedianText(const std::vector<FrameTable>& plays) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "%-16s %6s | %-22s | %-22s | %-15s | %s\n", "screen", "frames",
                  "game ms: median p99 max", "draw ms: median p99 max", "frame ms: p99 max",
                  "max / all p99");
    text += line;
    const FrameFigures all = MedianFigures(plays);
    // Adds to `text` through the shared `line` buffer; snprintf cuts off a row that would not fit.
    auto row = [&](const std::string& name, const FrameFigures& f, bool spike) {
        std::snprintf(line, sizeof line,
                      "%-16s %6zu | %6.2f %6.2f %8.2f | %6.2f %6.2f %8.2f | %6.2f %8.2f |",
                      name.c_str(), f.frames, f.gameMedian * 1e3, f.gameP99 * 1e3,
                      f.gameWorst * 1e3, f.drawMedian * 1e3, f.drawP99 * 1e3, f.drawWorst * 1e3,
                      f.frameP99 * 1e3, f.frameWorst * 1e3);
        text += line;
        if (spike) {
            const double ratio = SpikeRatio(f, all);
            std::snprintf(line, sizeof line, " %5.2f %s", ratio,
                          ratio <= kSpikeGoal ? "met" : "MISSED");
            text += line;
        }
        text += "\n";
    };
    for (const std::string& screen : ScreensOf(plays))
        row(screen, MedianFigures(plays, screen), true);
    row("all", all, true);
    // The note gives the largest count of any one play, not the sum over the plays.
    size_t leftOut = 0;
    for (const FrameTable& play : plays) leftOut = std::max(leftOut, play.screenshotFrames);
    if (leftOut) {
        std::snprintf(line, sizeof line,
                      "(%zu frames in which the demo wrote a screenshot are left out)\n", leftOut);
        text += line;
    }
    if (plays.size() > 1) {
        std::snprintf(line, sizeof line, "(each figure the median of %zu plays)\n", plays.size());
        text += line;
    }
    return text;
}

}  // namespace demo
