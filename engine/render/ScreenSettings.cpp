/*
 * Looks up the screen size and window renderer in the build settings. Read() passes each field's
 * value from a fresh ScreenSettings as the fallback, so the defaults are written down once, in the
 * struct, and Keys() returns the same key objects that Read() uses.
 */
#include "engine/render/ScreenSettings.h"

namespace engine {

namespace {
const SettingKey kWidth = SettingKey::Int("screenWidth", 1, 16384);
const SettingKey kHeight = SettingKey::Int("screenHeight", 1, 16384);
const SettingKey kWindowRenderer =
    SettingKey::Choice("windowRenderer", {"auto", "accelerated", "software"});
// In the order of the names above: "software" is third there and Software third here.
constexpr WindowRenderer kWindowRenderers[] = {WindowRenderer::Auto, WindowRenderer::Accelerated,
                                               WindowRenderer::Software};
}  // namespace

std::vector<SettingKey> ScreenSettings::Keys() {
    return {kWidth, kHeight, kWindowRenderer};
}

ScreenSettings ScreenSettings::Read(const Settings& settings) {
    ScreenSettings screen;
    screen.width = settings.Int(kWidth, screen.width);
    screen.height = settings.Int(kHeight, screen.height);
    screen.windowRenderer =
        settings.Choice<WindowRenderer>(kWindowRenderer, kWindowRenderers, screen.windowRenderer);
    return screen;
}

}  // namespace engine
