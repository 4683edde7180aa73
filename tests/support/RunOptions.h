// The run assembly's options for the runs of tests and fuzz targets: preferences in memory only
// (nothing is written to disk), the recording audio backend, no web client, no renderer and no
// ad stand-ins. A rig turns on what it needs on top.
#pragma once

#include "run/Platform.h"

namespace testsupport {

inline run::PlatformOptions TestRunOptions() {
    run::PlatformOptions options;
    options.memoryOnlyPreferences = true;
    options.hardwareAudio = false;
    options.web = false;
    options.draw = false;
    options.adStandIns = false;
    return options;
}

}  // namespace testsupport
