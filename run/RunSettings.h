// The run's own build setting, the certificate authorities (PEM) that https requests trust
// instead of the system's store ("caFile"; empty: the system's store; only tests and local play
// against a server with a certificate made for it set it; certificates are verified either way),
// and the keys of every setting a run reads (RunSettingKeys: the screen's, caFile and the ad SDK
// stand-ins'), which a run declares on its settings reader whatever its owner declared.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Settings.h"

namespace run {

struct RunSettings {
    std::string caFile;

    static std::vector<engine::SettingKey> Keys();
    static RunSettings Read(const engine::Settings& settings);

    bool operator==(const RunSettings&) const = default;
};

// The keys the run assembly reads: the screen's, its own and the ad stand-ins'.
std::vector<engine::SettingKey> RunSettingKeys();

}  // namespace run
