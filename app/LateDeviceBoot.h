// The browser's boot as pieces of a BootPhase, on a Platform made with devicesLater: the sound
// device, the scene's steps that need no renderer, the renderer once `drawingReady` says it can
// be made without a wait (the page's GPU warm-up has ended), then the steps that draw. Opening
// the sound device and making the renderer are pieces that cannot be split, so each starts a
// frame. `drawingStarted` runs right after the renderer is made (the browser hooks its input to
// the window) and says whether the game can go on; false leaves the boot waiting there for good.
// The scene is the one BuildBootScene makes, its builder is set for later reloads.
#pragma once

#include <functional>

#include "app/BootPhase.h"
#include "run/Platform.h"

namespace app {

void AddLateDeviceBoot(BootPhase& boot, run::Platform& platform, std::function<bool()> drawingReady,
                       std::function<bool()> drawingStarted);

}  // namespace app
