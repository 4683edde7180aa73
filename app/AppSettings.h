// The one place that knows every module's keys of the build settings: DeclaredSettings() is a
// settings reader with the keys of the run (the screen, caFile, the ad SDK stand-ins), the
// service hub and the game declared, so a key no module reads is reported as unknown where its
// line is.
#pragma once

#include <vector>

#include "engine/base/Settings.h"

namespace app {

// Every module's keys.
std::vector<engine::SettingKey> AllSettingKeys();
// A reader that knows every module's keys and holds no value yet.
engine::Settings DeclaredSettings();

}  // namespace app
