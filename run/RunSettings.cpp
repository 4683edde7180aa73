#include "run/RunSettings.h"

#include "engine/render/ScreenSettings.h"
#include "sdk/StandInConfig.h"

namespace run {

namespace {
const engine::SettingKey kCaFile = engine::SettingKey::Text("caFile");
}  // namespace

std::vector<engine::SettingKey> RunSettings::Keys() {
    return {kCaFile};
}

RunSettings RunSettings::Read(const engine::Settings& settings) {
    RunSettings s;
    // s.caFile is still empty here, so the fallback passed is an empty text.
    s.caFile = settings.Text(kCaFile, s.caFile);
    return s;
}

std::vector<engine::SettingKey> RunSettingKeys() {
    std::vector<engine::SettingKey> keys;
    for (std::vector<engine::SettingKey> part :
         {engine::ScreenSettings::Keys(), RunSettings::Keys(), sdk::StandInConfig::SettingKeys()})
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

}  // namespace run
