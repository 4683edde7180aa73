// A boot spread over frames, for a host whose frames must stay short (the browser: a long task
// freezes the page and its loading picture). The pieces run in order; each frame runs them on
// until its deadline, one run at least. A piece does a part of its work per run and says whether
// it is done, has more, or waits for something outside (the page's GPU warm-up), which ends the
// frame without spinning. A piece that cannot be split (opening a device) may ask to start a
// frame, so it never runs at the end of another frame's work.
//
// Each piece's time is kept: Summary() gives the frames, the work and the longest runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/BootScene.h"

namespace app {

class BootPhase {
  public:
    enum class Progress { Done, More, Waiting };
    using Run = std::function<Progress(const scene::BootBudget&)>;

    void Add(std::string name, Run run, bool startsFrame = false);
    // Runs pieces until `deadline` (at least one run); true once every piece is done.
    bool RunFrame(scene::BootBudget::Clock::time_point deadline);
    bool Done() const { return next >= pieces.size(); }
    // The last frame ended on a piece that waits for something outside.
    bool Waiting() const { return waiting; }
    int Frames() const { return frames; }
    // "N frames, W ms of work (<piece> ms, ...); longest runs: <piece> M ms, ..." (the three
    // longest single runs).
    std::string Summary() const;

  private:
    struct Piece {
        std::string name;
        Run run;
        bool startsFrame;
        double workMs = 0;
        double longestRunMs = 0;
    };
    std::vector<Piece> pieces;
    size_t next = 0;
    int frames = 0;
    bool waiting = false;
};

}  // namespace app
