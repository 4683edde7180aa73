#include "engine/render/ScreenSettings.h"

namespace engine {

namespace {
const SettingKey kWidth = SettingKey::Int("screenWidth", 1, 16384);
const SettingKey kHeight = SettingKey::Int("screenHeight", 1, 16384);
}  // namespace

std::vector<SettingKey> ScreenSettings::Keys() {
    return {kWidth, kHeight};
}

ScreenSettings ScreenSettings::Read(const Settings& settings) {
    ScreenSettings screen;
    screen.width = settings.Int(kWidth, screen.width);
    screen.height = settings.Int(kHeight, screen.height);
    return screen;
}

}  // namespace engine
