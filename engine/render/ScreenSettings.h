// The screen size the game sees, from the build settings ("screenWidth", "screenHeight", each
// 1..16384): the renderer's target, the UI's virtual resolution, the ad overlays' cover. A window
// scales and letterboxes it; a key the file leaves out keeps the default below.
#pragma once

#include <vector>

#include "engine/base/Settings.h"

namespace engine {

struct ScreenSettings {
    int width = 1280;
    int height = 720;

    static std::vector<SettingKey> Keys();
    static ScreenSettings Read(const Settings& settings);

    bool operator==(const ScreenSettings&) const = default;
};

}  // namespace engine
