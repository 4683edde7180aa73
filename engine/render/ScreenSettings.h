// The screen size the game sees, from the build settings ("screenWidth", "screenHeight", each
// 1..16384): the renderer's target, the UI's virtual resolution, the ad overlays' cover. A window
// scales and letterboxes it; a key the file leaves out keeps the default below. "windowRenderer"
// (auto, accelerated or software) says which renderer a window draws with (WindowRenderer.h).
#pragma once

#include <vector>

#include "engine/base/Settings.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

struct ScreenSettings {
    int width = 1280;
    int height = 720;
    WindowRenderer windowRenderer = WindowRenderer::Auto;

    static std::vector<SettingKey> Keys();
    static ScreenSettings Read(const Settings& settings);

    bool operator==(const ScreenSettings&) const = default;
};

}  // namespace engine
