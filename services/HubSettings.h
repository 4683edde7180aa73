// The service hub's build settings: which store the build is for, the game's identity, the
// configuration server's base address and request time-out, the privacy-policy table, the
// orientation that chooses the consent pop-up, whether a grown-ups' gate stands before every link
// out of the game and the consent question, and the two ad networks' keys and placements.
// Keys() declares them to the settings reader with their checks; Read() takes them back typed.
//
// The defaults below are neutral values; everything that names the game, its publisher or an
// ad account (package name, publisher key, ad keys and ids, test devices, privacy-policy table)
// is empty in code and lives only in the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Settings.h"

namespace services {

struct PrivacyPolicyLink {
    std::string publisherKey;
    std::string address;
    bool operator==(const PrivacyPolicyLink&) const = default;
};

struct HubSettings {
    enum class StoreTarget { GooglePlay = 0, Amazon = 1 };
    enum class Orientation { Portrait = 0, Landscape = 1 };
    enum class BannerPosition { Top = 1, Bottom = 2 };

    // Store and identity.
    StoreTarget storeTarget = StoreTarget::GooglePlay;  // "GooglePlay" or "Amazon"
    std::string packageName;   // the game's store package (letters, digits, '.', '_'); empty: none
    std::string publisherKey;  // selects the privacy policy, sent to the server
    // http(s), ends with '/'; empty: no configuration server (no request, the defaults at once)
    std::string baseUrl = "https://config.localhost/GSrvrsControl/";
    float requestTimeoutSeconds = 60;  // longest wait for one server request, 0.1..3600
    std::vector<PrivacyPolicyLink> privacyPolicies;  // "privacyPolicy.<publisher key>", in order

    Orientation orientation = Orientation::Landscape;  // "landscape" or "portrait"
    // Every link out of the game and the consent question wait for the grown-ups' gate
    // (NorqParentalGate.h); off: they act on the first tap. The game's settings file turns it on.
    bool parentalGate = false;

    // Ad networks.
    std::string ironSourceAppKey;                                      // mediation SDK app key
    BannerPosition ironSourceBannerPosition = BannerPosition::Bottom;  // "top" or "bottom"
    std::string unityAdsGameId;                                        // video-ads SDK game id
    bool unityAdsTestMode = true;                                      // serve test ads
    std::string unityAdsRewardedPlacement = "rewardedVideo";           // not empty
    std::string unityAdsVideoPlacement = "video";                      // not empty
    std::vector<std::string> adTestDeviceIds;  // comma-separated in the file

    static std::vector<engine::SettingKey> Keys();
    static HubSettings Read(const engine::Settings& settings);
    // The current engine's settings read as the hub's; the defaults without an engine or settings.
    static HubSettings Current();

    // The address of the first privacy-policy row whose publisher key equals the given one
    // exactly; nullopt when none does.
    std::optional<std::string> PrivacyPolicyAddress(std::string_view key) const;

    bool operator==(const HubSettings&) const = default;
};

}  // namespace services
