// Runs the game: reads the settings, opens the data folder and the preference store, builds the
// engine with its platform services and the scene, and drives the frame loop until the game quits
// or the frame limit is reached. Headless runs step a fixed 1/60 s (or the wall clock with
// --realtime); a window steps real elapsed time.
#pragma once

#include "app/CommandLine.h"

namespace app {

// Returns the process exit code.
int RunGame(const CommandLine& line);

}  // namespace app
