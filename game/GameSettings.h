// The game's own build settings: the publisher's name as the store spells it (the main menu's
// "more games" link) and the seed of the stamped items' rotations ("stampSeed", 0..4294967295;
// 0: a new seed from the clock each play) and how many finished plates the gallery keeps
// ("galleryLimit", 0..200; 0 keeps none). The store links' package name is the hub's
// (services::HubSettings). Keys() declares them to the settings reader; Read() takes them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Settings.h"

namespace engine {
struct EngineServices;
}

namespace game {

struct GameSettings {
    std::string publisherStoreName;  // empty in code: it lives in the settings file
    uint32_t stampSeed = 0;
    int galleryLimit = 30;

    static std::vector<engine::SettingKey> Keys();
    static GameSettings Read(const engine::Settings& settings);
    // One run's settings (an engine's services) read as the game's; the defaults without them.
    static GameSettings Of(const engine::EngineServices& services);
    // The current engine's.
    static GameSettings Current();

    bool operator==(const GameSettings&) const = default;
};

}  // namespace game
