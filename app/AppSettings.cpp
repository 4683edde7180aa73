/*
 * Joins the key lists of the run, the service hub and the game in that order, duplicates included,
 * and hands the result to a new settings reader.
 */
#include "app/AppSettings.h"

#include "game/GameSettings.h"
#include "run/RunSettings.h"
#include "services/HubSettings.h"

namespace app {

std::vector<engine::SettingKey> AllSettingKeys() {
    std::vector<engine::SettingKey> keys;
    for (std::vector<engine::SettingKey> part :
         {run::RunSettingKeys(), services::HubSettings::Keys(), game::GameSettings::Keys()})
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

engine::Settings DeclaredSettings() {
    return engine::Settings(AllSettingKeys());
}

}  // namespace app
