// The settings file, any bytes: Settings::LoadFile on a reader that knows every module's keys.
// Whatever the lines say, each module's typed settings read back must stay inside the documented
// ranges (a value out of range or malformed is ignored, so the key keeps what it had), and
// reading the same file a second time over the result changes no value (a later line for a key
// wins, so a file applied twice ends where it ended once; only the order of the privacy rows may
// differ, which no lookup depends on, keys being unique).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "app/AppSettings.h"
#include "engine/base/Settings.h"
#include "engine/render/ScreenSettings.h"
#include "game/GameSettings.h"
#include "run/RunSettings.h"
#include "sdk/StandInConfig.h"
#include "services/HubSettings.h"

namespace {

bool IsAddress(const std::string& text) {
    if (!text.starts_with("https://") && !text.starts_with("http://")) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool IsTrimmed(const std::string& text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

// Every module's settings as read from one reader.
struct AllSettings {
    services::HubSettings hub;
    engine::ScreenSettings screen;
    sdk::StandInConfig standIns;
    game::GameSettings game;
    run::RunSettings runSettings;

    explicit AllSettings(const engine::Settings& settings)
        : hub(services::HubSettings::Read(settings)),
          screen(engine::ScreenSettings::Read(settings)),
          standIns(sdk::StandInConfig::FromSettings(settings)),
          game(game::GameSettings::Read(settings)),
          runSettings(run::RunSettings::Read(settings)) {}
};

void CheckRanges(const AllSettings& all) {
    const services::HubSettings& s = all.hub;
    using S = services::HubSettings;
    fuzz::Check(
        s.storeTarget == S::StoreTarget::GooglePlay || s.storeTarget == S::StoreTarget::Amazon,
        "a known store target");
    fuzz::Check(
        s.orientation == S::Orientation::Portrait || s.orientation == S::Orientation::Landscape,
        "a known orientation");
    fuzz::Check(s.ironSourceBannerPosition == S::BannerPosition::Top ||
                    s.ironSourceBannerPosition == S::BannerPosition::Bottom,
                "a known banner position");
    fuzz::Check(all.screen.width >= 1 && all.screen.width <= 16384, "screen width in 1..16384");
    fuzz::Check(all.screen.height >= 1 && all.screen.height <= 16384, "screen height in 1..16384");
    fuzz::Check(all.standIns.fillRate >= 0.0f && all.standIns.fillRate <= 1.0f,
                "fill rate in 0..1");
    fuzz::Check(all.standIns.loadLatencySeconds >= 0.0f && all.standIns.loadLatencySeconds <= 60.0f,
                "latency in 0..60");
    fuzz::Check(s.baseUrl.empty() || (IsAddress(s.baseUrl) && s.baseUrl.ends_with("/")),
                "base address empty (no server) or http(s) ending in /");
    fuzz::Check(!s.unityAdsRewardedPlacement.empty() && !s.unityAdsVideoPlacement.empty(),
                "placements are not empty");
    for (char c : s.packageName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_';
        fuzz::Check(ok, "a package name of letters, digits, '.' and '_'");
    }
    std::set<std::string> publishers;
    for (const services::PrivacyPolicyLink& link : s.privacyPolicies) {
        fuzz::Check(!link.publisherKey.empty(), "a privacy row has a publisher key");
        fuzz::Check(IsAddress(link.address), "a privacy row has an http(s) address");
        fuzz::Check(publishers.insert(link.publisherKey).second, "one privacy row per publisher");
        fuzz::Check(s.PrivacyPolicyAddress(link.publisherKey) == link.address,
                    "the table answers with its own row");
    }
    for (const std::string& id : s.adTestDeviceIds) {
        fuzz::Check(!id.empty() && IsTrimmed(id), "test device ids are trimmed and not empty");
    }
    fuzz::Check(
        IsTrimmed(s.publisherKey) && IsTrimmed(s.ironSourceAppKey) && IsTrimmed(s.unityAdsGameId),
        "values are trimmed");
}

std::map<std::string, std::string> Table(const services::HubSettings& s) {
    std::map<std::string, std::string> table;
    for (const services::PrivacyPolicyLink& link : s.privacyPolicies)
        table[link.publisherKey] = link.address;
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path path =
        fuzz::FreshScratchFolder("fuzz_settings") / "game.settings";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fuzz::Check(static_cast<bool>(out), "the input file can be written");
    }
    engine::Settings settings = app::DeclaredSettings();
    fuzz::Check(settings.LoadFile(path), "a readable file is read");
    const AllSettings once(settings);
    CheckRanges(once);

    engine::Settings again = settings;
    fuzz::Check(again.LoadFile(path), "a readable file is read again");
    AllSettings twice(again);
    CheckRanges(twice);
    // The privacy rows may come in another order (a row removed and set again goes to the end
    // of the table), but each publisher key has the same address; the rest is equal.
    fuzz::Check(Table(twice.hub) == Table(once.hub),
                "a file applied twice gives the same privacy table");
    twice.hub.privacyPolicies = once.hub.privacyPolicies;
    fuzz::Check(twice.hub == once.hub && twice.screen == once.screen && twice.game == once.game &&
                    twice.runSettings == once.runSettings &&
                    twice.standIns.fillRate == once.standIns.fillRate &&
                    twice.standIns.loadLatencySeconds == once.standIns.loadLatencySeconds &&
                    twice.standIns.randomSeed == once.standIns.randomSeed,
                "a file applied twice ends where it ended once");
    return 0;
}
