// One play of the demo in a child process of its own (fork), its frames and figures sent back
// over a pipe: each play starts as a fresh launch of the game would, with its own caches and its
// own peak resident memory, whatever size was played before it in this process. The child prints
// the frames over `slowSeconds` (game work and drawing together; 0: none) to standard output as it
// plays.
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

PlayRecord PlayInChild(const SessionOptions& options, double slowSeconds);

}  // namespace demo
