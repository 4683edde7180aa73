// The build settings: which store the build is for, the game's identity, the configuration
// server's base address (and, for a local https server only, the authority that signed its
// certificate), the ad networks' keys, the privacy-policy addresses, the screen, the tuning
// of the ad SDK stand-ins and the seed of the stamped items' rotations. Read once at start from
// a settings file, then from the command line's "--set key=value" overrides.
//
// A field that no line sets keeps its default. The defaults below are neutral values; everything
// that names the game, its publisher or an ad account (package name, publisher key and store
// name, ad keys and ids, test devices, privacy-policy table) is empty in code and lives only in
// the settings file (settings/breakfast.settings, see DefaultFile()).
//
// File format: one "key = value" a line; the first '=' splits the line; blanks around key and
// value are trimmed; a line whose first non-blank character is '#' is a comment; blank lines are
// ignored; a '#' inside a value is part of it; no quoting. A later line for the same key wins.
// The privacy-policy table has one line per row, "privacyPolicy.<publisher key> = <address>",
// rows kept in the order they first appear; a repeated publisher key replaces its address in
// place and an empty address removes the row.
//
// Failures never throw and never stop the game: an unknown key, a line without '=', a value that
// does not parse or is out of range logs a warning with the file name and line number (or the
// override's text) and is ignored, so the field keeps what it had; a missing or unreadable file
// logs one error and every field keeps its default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrivacyPolicyLink {
    std::string publisherKey;
    std::string address;
    bool operator==(const PrivacyPolicyLink&) const = default;
};

struct Settings {
    enum class StoreTarget { GooglePlay = 0, Amazon = 1 };
    enum class Orientation { Portrait = 0, Landscape = 1 };
    enum class BannerPosition { Top = 1, Bottom = 2 };

    // Store and identity.
    StoreTarget storeTarget = StoreTarget::GooglePlay;  // "GooglePlay" or "Amazon"
    std::string packageName;                            // the game's store package; empty: not set
    std::string publisherKey;        // selects the privacy policy, sent to the server
    std::string publisherStoreName;  // the publisher's name as the store spells it
    std::string baseUrl = "https://config.localhost/GSrvrsControl/";  // http(s), ends with '/'
    float requestTimeoutSeconds = 60;  // longest wait for one server request, 0.1..3600
    // Certificate authorities (PEM) that https requests trust instead of the system's store;
    // empty: the system's store. Only tests and local play against a server with a certificate
    // made for it set this; certificates are verified either way.
    std::string caFile;
    std::vector<PrivacyPolicyLink> privacyPolicies;  // in table order

    // Screen.
    Orientation orientation = Orientation::Landscape;  // "landscape" or "portrait"
    int screenWidth = 1280;                            // 1..16384
    int screenHeight = 720;                            // 1..16384

    // Ad networks.
    std::string ironSourceAppKey;                                      // mediation SDK app key
    BannerPosition ironSourceBannerPosition = BannerPosition::Bottom;  // "top" or "bottom"
    std::string unityAdsGameId;                                        // video-ads SDK game id
    bool unityAdsTestMode = true;                                      // serve test ads
    std::string unityAdsRewardedPlacement = "rewardedVideo";           // not empty
    std::string unityAdsVideoPlacement = "video";                      // not empty
    std::vector<std::string> adTestDeviceIds;  // comma-separated in the file

    // The ad SDK stand-ins.
    float fillRate = 1.0f;            // chance that a load succeeds, 0..1
    float loadLatencySeconds = 0.5f;  // time a load takes, 0..60
    uint32_t randomSeed = 1;          // seed of their random choices

    // The decoration screen.
    uint32_t stampSeed = 0;  // seed of the stamped items' rotations; 0: from the clock each play

    // The settings file in the source tree (from the compile definition BREAKFAST_SOURCE_DIR).
    static std::filesystem::path DefaultFile();

    // Applies the file's lines onto these settings. False when the file cannot be read (an
    // error is logged); lines with problems only log warnings.
    bool LoadFile(const std::filesystem::path& path);
    // Applies one "key=value" (the text after --set). False, with a warning, when ignored.
    bool ApplyOverride(std::string_view keyEqualsValue);

    // The address of the first privacy-policy row whose publisher key equals the given one
    // exactly; nullopt when none does.
    std::optional<std::string> PrivacyPolicyAddress(std::string_view key) const;

    bool operator==(const Settings&) const = default;
};

}  // namespace engine
