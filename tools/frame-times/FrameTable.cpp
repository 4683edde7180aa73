#include "FrameTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demo {

void FrameTable::Add(const FrameSample& sample) {
    if (sample.demoScreenshot) {
        ++screenshotFrames;
        return;
    }
    auto [found, added] = screens.try_emplace(sample.screen);
    if (added) order.push_back(sample.screen);
    for (Times* times : {&found->second, &all}) {
        times->game.push_back(sample.gameSeconds);
        times->draw.push_back(sample.drawSeconds);
        times->frame.push_back(sample.gameSeconds + sample.drawSeconds);
    }
}

double FrameTable::Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    const size_t index =
        static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                     values.end());
    return values[index];
}

FrameFigures FrameTable::FiguresOf(const Times& times) {
    FrameFigures figures;
    figures.frames = times.game.size();
    if (times.game.empty()) return figures;
    figures.gameMedian = Percentile(times.game, 0.5);
    figures.gameP99 = Percentile(times.game, 0.99);
    figures.gameWorst = *std::max_element(times.game.begin(), times.game.end());
    figures.drawMedian = Percentile(times.draw, 0.5);
    figures.drawP99 = Percentile(times.draw, 0.99);
    figures.drawWorst = *std::max_element(times.draw.begin(), times.draw.end());
    figures.frameWorst = *std::max_element(times.frame.begin(), times.frame.end());
    return figures;
}

FrameFigures FrameTable::Figures(const std::string& screen) const {
    if (screen.empty()) return FiguresOf(all);
    auto found = screens.find(screen);
    return found == screens.end() ? FrameFigures{} : FiguresOf(found->second);
}

std::string FrameTable::Text() const {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "%-16s %6s | %-22s | %-22s | %s\n", "screen", "frames",
                  "game ms: median p99 max", "draw ms: median p99 max", "worst frame ms");
    text += line;
    auto row = [&](const std::string& name, const FrameFigures& f) {
        std::snprintf(line, sizeof line,
                      "%-16s %6zu | %6.2f %6.2f %8.2f | %6.2f %6.2f %8.2f | %8.2f\n", name.c_str(),
                      f.frames, f.gameMedian * 1e3, f.gameP99 * 1e3, f.gameWorst * 1e3,
                      f.drawMedian * 1e3, f.drawP99 * 1e3, f.drawWorst * 1e3, f.frameWorst * 1e3);
        text += line;
    };
    for (const std::string& screen : order) row(screen, Figures(screen));
    row("all", Figures());
    if (screenshotFrames) {
        std::snprintf(line, sizeof line,
                      "(%zu frames in which the demo wrote a screenshot are left out)\n",
                      screenshotFrames);
        text += line;
    }
    return text;
}

}  // namespace demo
