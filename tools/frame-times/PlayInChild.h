// One play of the demo in a fresh process of its own: this program started again (its own
// executable, with kChildFlag and the play's options), its frames and figures sent back over a
// pipe on descriptor kReportFd. Each play so starts as a launch of the game would, with its own
// caches and its own peak resident memory, whatever was played before it (a fork of this
// process showed some 20 MiB less peak memory at 1280x720 than a launch of the game). The child
// prints the frames over `slowSeconds` (game work and drawing together; 0: none) to standard output
// as it plays.
#pragma once

#include <string>

#include "DemoSession.h"
#include "FrameTable.h"

namespace demo {

struct PlayRecord {
    FrameTable table;
    double peakMiB = 0;  // the child's peak resident memory (VmHWM)
    long long frames = 0;
    bool windowed = false;
    std::string failure;  // empty when the play went well
};

constexpr const char* kChildFlag = "--play-in-child";
constexpr int kReportFd = 3;

PlayRecord PlayInChild(const SessionOptions& options, double slowSeconds);
// The child's side: `args` are what follows kChildFlag. Plays, reports, returns the exit status.
int PlayAsChild(int argc, char** args);

}  // namespace demo
