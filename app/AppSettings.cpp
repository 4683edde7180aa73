/*
 * Joins the setting keys of five modules into one list and builds a settings reader from it. The
 * app's own key is read with the struct's initial value as the fallback.
 */
#include "app/AppSettings.h"

#include "engine/render/ScreenSettings.h"
#include "game/GameSettings.h"
#include "sdk/StandInConfig.h"
#include "services/HubSettings.h"

namespace app {

namespace {
const engine::SettingKey kCaFile = engine::SettingKey::Text("caFile");
}  // namespace

std::vector<engine::SettingKey> AppSettings::Keys() {
    return {kCaFile};
}

AppSettings AppSettings::Read(const engine::Settings& settings) {
    AppSettings s;
    s.caFile = settings.Text(kCaFile, s.caFile);
    return s;
}

std::vector<engine::SettingKey> AllSettingKeys() {
    std::vector<engine::SettingKey> keys;
    // A module's keys have to be listed here, or they stay undeclared both in DeclaredSettings()
    // and in Platform, which declares this same list.
    for (std::vector<engine::SettingKey> part :
         {engine::ScreenSettings::Keys(), AppSettings::Keys(), sdk::StandInConfig::SettingKeys(),
          services::HubSettings::Keys(), game::GameSettings::Keys()})
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

engine::Settings DeclaredSettings() {
    return engine::Settings(AllSettingKeys());
}

}  // namespace app
