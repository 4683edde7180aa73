/*
 * Declares each hub setting once as a typed key, some with a check, and uses the same key objects
 * both to announce the settings and to read them. Keys() hands the keys out, and Read() copies the
 * values field by field into a HubSettings whose defaults serve as the fallbacks. Current() does
 * this for the running engine, and PrivacyPolicyAddress() searches the table that Read() filled.
 */
#include "services/HubSettings.h"

#include <array>

#include "engine/core/Engine.h"

namespace services {

namespace {

using engine::SettingKey;
using Problem = std::optional<std::string>;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The scheme must be in small letters, and blanks and control characters are refused anywhere in
// the text.
bool IsWebAddress(std::string_view value) {
    if (!value.starts_with("https://") && !value.starts_with("http://")) return false;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // count as control characters.
    for (char c : value)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

Problem CheckBaseUrl(std::string_view value) {
    if (value.empty()) return std::nullopt;  // no configuration server
    if (!IsWebAddress(value) || !value.ends_with("/"))
        return "not an http(s) address ending with '/': " + Quoted(value);
    return std::nullopt;
}

// Unlike the base address, an empty value is a problem here, so a policy row needs a real address.
Problem CheckAddress(std::string_view value) {
    if (!IsWebAddress(value)) return "not an http(s) address: " + Quoted(value);
    return std::nullopt;
}

// An empty text passes, because the loop finds nothing to refuse; it stands for no package.
Problem CheckPackageName(std::string_view value) {
    for (char c : value) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_';
        if (!ok) return "not a package name (letters, digits, '.', '_'): " + Quoted(value);
    }
    return std::nullopt;
}

using S = HubSettings;
// These three lists follow the order of the names in their Choice keys below, not the enum values:
// "landscape" comes first although Orientation::Landscape is 1. Change a list and its names
// together.
constexpr std::array kStoreTargets = {S::StoreTarget::GooglePlay, S::StoreTarget::Amazon};
constexpr std::array kOrientations = {S::Orientation::Landscape, S::Orientation::Portrait};
constexpr std::array kBannerPositions = {S::BannerPosition::Top, S::BannerPosition::Bottom};

const SettingKey kStoreTarget = SettingKey::Choice("storeTarget", {"GooglePlay", "Amazon"});
const SettingKey kPackageName = SettingKey::Text("packageName", CheckPackageName);
const SettingKey kPublisherKey = SettingKey::Text("publisherKey");
const SettingKey kBaseUrl = SettingKey::Text("baseUrl", CheckBaseUrl);
const SettingKey kRequestTimeout = SettingKey::Float("requestTimeoutSeconds", 0.1, 3600.0);
const SettingKey kPrivacyPolicy =
    SettingKey::Table("privacyPolicy.", "publisher key", CheckAddress);
const SettingKey kOrientation = SettingKey::Choice("orientation", {"landscape", "portrait"});
const SettingKey kParentalGate = SettingKey::Bool("parentalGate");
const SettingKey kIronSourceAppKey = SettingKey::Text("ironSourceAppKey");
const SettingKey kBannerPosition =
    SettingKey::Choice("ironSourceBannerPosition", {"top", "bottom"});
const SettingKey kUnityAdsGameId = SettingKey::Text("unityAdsGameId");
const SettingKey kUnityAdsTestMode = SettingKey::Bool("unityAdsTestMode");
const SettingKey kRewardedPlacement = SettingKey::NonEmptyText("unityAdsRewardedPlacement");
const SettingKey kVideoPlacement = SettingKey::NonEmptyText("unityAdsVideoPlacement");
const SettingKey kAdTestDeviceIds = SettingKey::List("adTestDeviceIds");

}  // namespace

// A new setting needs its key above, an entry here and a line in Read().
std::vector<SettingKey> HubSettings::Keys() {
    return {kStoreTarget,    kPackageName,     kPublisherKey,     kBaseUrl,
            kRequestTimeout, kPrivacyPolicy,   kOrientation,      kIronSourceAppKey,
            kBannerPosition, kUnityAdsGameId,  kUnityAdsTestMode, kRewardedPlacement,
            kVideoPlacement, kAdTestDeviceIds, kParentalGate};
}

HubSettings HubSettings::Read(const engine::Settings& settings) {
    HubSettings s;
    // Each fallback is the field's own default, so defaults are changed in the header alone.
    s.storeTarget = settings.Choice<StoreTarget>(kStoreTarget, kStoreTargets, s.storeTarget);
    s.packageName = settings.Text(kPackageName, s.packageName);
    s.publisherKey = settings.Text(kPublisherKey, s.publisherKey);
    s.baseUrl = settings.Text(kBaseUrl, s.baseUrl);
    s.requestTimeoutSeconds = settings.Float(kRequestTimeout, s.requestTimeoutSeconds);
    // Rows are appended in the order received, which decides the winner when PrivacyPolicyAddress
    // meets a repeated key.
    for (engine::SettingRow& row : settings.Rows(kPrivacyPolicy))
        s.privacyPolicies.push_back({std::move(row.name), std::move(row.value)});
    s.orientation = settings.Choice<Orientation>(kOrientation, kOrientations, s.orientation);
    s.parentalGate = settings.Bool(kParentalGate, s.parentalGate);
    s.ironSourceAppKey = settings.Text(kIronSourceAppKey, s.ironSourceAppKey);
    s.ironSourceBannerPosition = settings.Choice<BannerPosition>(kBannerPosition, kBannerPositions,
                                                                 s.ironSourceBannerPosition);
    s.unityAdsGameId = settings.Text(kUnityAdsGameId, s.unityAdsGameId);
    s.unityAdsTestMode = settings.Bool(kUnityAdsTestMode, s.unityAdsTestMode);
    s.unityAdsRewardedPlacement = settings.Text(kRewardedPlacement, s.unityAdsRewardedPlacement);
    s.unityAdsVideoPlacement = settings.Text(kVideoPlacement, s.unityAdsVideoPlacement);
    s.adTestDeviceIds = settings.List(kAdTestDeviceIds, s.adTestDeviceIds);
    return s;
}

// Reads everything again at each call and returns a separate copy, so a result kept by a caller
// does not follow later changes.
HubSettings HubSettings::Current() {
    const engine::Settings* settings = engine::CurrentServices().settings;
    return settings ? Read(*settings) : HubSettings{};
}

std::optional<std::string> HubSettings::PrivacyPolicyAddress(std::string_view key) const {
    for (const PrivacyPolicyLink& link : privacyPolicies)
        if (link.publisherKey == key) return link.address;
    return std::nullopt;
}

}  // namespace services
