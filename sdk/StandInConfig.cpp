/*
 * Fills the tuning from the build settings and forces values into usable ranges. FromSettings
 * starts with the defaults and hands each one to the lookup of its key. Clamped works on a copy,
 * so the original keeps what it was given. The keys allow a latency up to 60 s, while Clamped
 * accepts up to 3600 s for fields set directly.
 */
#include "sdk/StandInConfig.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/render/ScreenSettings.h"

namespace sdk {

namespace {
// A finite value goes to the bound it passed: a fill rate of 1.5 becomes 1 and -0.2 becomes 0. NaN
// and both infinities become the low bound, so even positive infinity gives 0 here.
float Clamp(float value, float low, float high, const char* name) {
    if (std::isfinite(value) && value >= low && value <= high) return value;
    float fixed = std::isfinite(value) ? (value < low ? low : high) : low;
    engine::Log::Warning(std::string("sdk: ad stand-in ") + name + " " + std::to_string(value) +
                         " is out of range, using " + std::to_string(fixed));
    return fixed;
}

const engine::SettingKey kFillRate = engine::SettingKey::Float("fillRate", 0.0, 1.0);
const engine::SettingKey kLoadLatency = engine::SettingKey::Float("loadLatencySeconds", 0.0, 60.0);
const engine::SettingKey kRandomSeed = engine::SettingKey::Seed("randomSeed");
}  // namespace

std::vector<engine::SettingKey> StandInConfig::SettingKeys() {
    return {kFillRate, kLoadLatency, kRandomSeed};
}

StandInConfig StandInConfig::FromSettings(const engine::Settings& settings) {
    StandInConfig config;
    config.fillRate = settings.Float(kFillRate, config.fillRate);
    config.loadLatencySeconds = settings.Float(kLoadLatency, config.loadLatencySeconds);
    config.randomSeed = settings.Seed(kRandomSeed, config.randomSeed);
    const engine::ScreenSettings screen = engine::ScreenSettings::Read(settings);
    config.screenWidth = screen.width;
    config.screenHeight = screen.height;
    return config;
}

StandInConfig StandInConfig::Clamped() const {
    StandInConfig out = *this;
    out.fillRate = Clamp(fillRate, 0.0f, 1.0f, "fill rate");
    out.loadLatencySeconds = Clamp(loadLatencySeconds, 0.0f, 3600.0f, "load latency");
    out.retrySeconds = Clamp(retrySeconds, 0.0f, 3600.0f, "retry time");
    out.adSeconds = Clamp(adSeconds, 0.0f, 3600.0f, "ad time");
    // One bad side replaces both, which keeps the pair consistent: 1920x0 becomes 1280x720, not
    // 1920x720.
    if (screenWidth < 1 || screenWidth > 16384 || screenHeight < 1 || screenHeight > 16384) {
        engine::Log::Warning("sdk: ad stand-in screen size " + std::to_string(screenWidth) + "x" +
                             std::to_string(screenHeight) + " is out of range, using 1280x720");
        out.screenWidth = 1280;
        out.screenHeight = 720;
    }
    return out;
}

}  // namespace sdk
