// Tuning of the two ad SDK stand-ins: how often a load finds an ad, how long it takes, the seed
// of their random choices, and how long a house ad runs. The stand-ins' own keys of the build
// settings ("fillRate" 0..1, "loadLatencySeconds" 0..60, "randomSeed") are declared here and,
// with the screen size, read by FromSettings; tests set the fields directly. Out-of-range values
// are clamped when a stand-in takes them (fill rate to 0..1, times to 0..3600 s, screen sides
// to 1..16384), with a warning.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Settings.h"

namespace sdk {

struct StandInConfig {
    float fillRate = 1.0f;            // chance that a load finds an ad
    float loadLatencySeconds = 0.5f;  // from a load call to its answer
    uint32_t randomSeed = 1;          // same seed, same sequence of fills
    float retrySeconds = 5.0f;        // wait before a stand-in loads again by itself after no fill
    float adSeconds = 5.0f;           // countdown of a full-screen house ad
    int screenWidth = 1280;           // the screen the house ads and the banner cover, in pixels
    int screenHeight = 720;

    // The keys the stand-ins own in the settings file.
    static std::vector<engine::SettingKey> SettingKeys();
    // Fill rate, load latency, seed and screen size from the build settings; the rest default.
    static StandInConfig FromSettings(const engine::Settings& settings);

    // The same values, clamped into range; a warning names each value that was out of range.
    StandInConfig Clamped() const;
};

}  // namespace sdk
