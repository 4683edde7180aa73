/*
 * Declares the game's setting keys and reads them into a GameSettings value, from given settings,
 * from an engine's services or from the current engine.
 */
#include "game/GameSettings.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
const engine::SettingKey kPublisherStoreName = engine::SettingKey::Text("publisherStoreName");
const engine::SettingKey kStampSeed = engine::SettingKey::Seed("stampSeed");
const engine::SettingKey kGalleryLimit = engine::SettingKey::Int("galleryLimit", 0, 200);
}  // namespace

std::vector<engine::SettingKey> GameSettings::Keys() {
    return {kPublisherStoreName, kStampSeed, kGalleryLimit};
}

GameSettings GameSettings::Read(const engine::Settings& settings) {
    // Starts with the header's initial values, and each field is passed as its own fallback, so
    // the defaults are written in one place: galleryLimit falls back to 30.
    GameSettings s;
    s.publisherStoreName = settings.Text(kPublisherStoreName, s.publisherStoreName);
    s.stampSeed = settings.Seed(kStampSeed, s.stampSeed);
    s.galleryLimit = settings.Int(kGalleryLimit, s.galleryLimit);
    return s;
}

GameSettings GameSettings::Of(const engine::EngineServices& services) {
    return services.settings ? Read(*services.settings) : GameSettings{};
}

GameSettings GameSettings::Current() {
    return Of(engine::CurrentServices());
}

}  // namespace game
