// The app's own build setting, the certificate authorities (PEM) that https requests trust
// instead of the system's store ("caFile"; empty: the system's store; only tests and local play
// against a server with a certificate made for it set it; certificates are verified either way),
// and the one place that knows every module's keys: DeclaredSettings() is a settings reader with
// the keys of the screen, the app, the ad SDK stand-ins, the service hub and the game declared,
// so a key no module reads is reported as unknown where its line is.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Settings.h"

namespace app {

struct AppSettings {
    std::string caFile;

    static std::vector<engine::SettingKey> Keys();
    static AppSettings Read(const engine::Settings& settings);

    bool operator==(const AppSettings&) const = default;
};

// Every module's keys.
std::vector<engine::SettingKey> AllSettingKeys();
// A reader that knows every module's keys and holds no value yet.
engine::Settings DeclaredSettings();

}  // namespace app
