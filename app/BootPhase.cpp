/*
 * Runs a list of pieces in the order they were added, spread over calls of RunFrame, with `next`
 * marking where the following call picks up. Each run is timed, and its answer decides whether the
 * loop moves on, repeats the piece or gives the frame back. Summary turns the kept times into one
 * line of text.
 */
#include "app/BootPhase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace app {

void BootPhase::Add(std::string name, Run run, bool startsFrame) {
    pieces.push_back({std::move(name), std::move(run), startsFrame});
}

bool BootPhase::RunFrame(scene::BootBudget::Clock::time_point deadline) {
    using Clock = scene::BootBudget::Clock;
    if (Done()) return true;
    ++frames;
    waiting = false;
    const scene::BootBudget budget = scene::BootBudget::Until(deadline);
    bool first = true;
    while (!Done()) {
        Piece& piece = pieces[next];
        // A piece that wants a fresh frame leaves here before it runs. `next` still points at it,
        // so the next call meets it with `first` true. If it answers More, its next run waits for
        // another frame too.
        if (piece.startsFrame && !first) return false;
        first = false;
        const Clock::time_point start = Clock::now();
        const Progress progress = piece.run(budget);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        piece.workMs += ms;
        piece.longestRunMs = std::max(piece.longestRunMs, ms);
        if (progress == Progress::Waiting) {
            waiting = true;
            return false;
        }
        if (progress == Progress::Done) ++next;
        // The budget is checked only after a run, so even a deadline already past gets one run per
        // frame.
        if (budget.Spent()) break;
    }
    return Done();
}

std::string BootPhase::Summary() const {
    double work = 0;
    std::string each;
    std::vector<const Piece*> longest;
    for (const Piece& piece : pieces) {
        work += piece.workMs;
        each += (each.empty() ? "" : ", ") + piece.name + " " +
                std::to_string(std::lround(piece.workMs));
        longest.push_back(&piece);
    }
    std::sort(longest.begin(), longest.end(),
              [](const Piece* a, const Piece* b) { return a->longestRunMs > b->longestRunMs; });
    longest.resize(std::min<size_t>(longest.size(), 3));
    std::string text = std::to_string(frames) + " frames, " + std::to_string(std::lround(work)) +
                       " ms of work (" + each + "); longest runs:";
    for (size_t i = 0; i < longest.size(); ++i)
        text += (i ? ", " : " ") + longest[i]->name + " " +
                std::to_string(std::lround(longest[i]->longestRunMs)) + " ms";
    return text;
}

}  // namespace app
