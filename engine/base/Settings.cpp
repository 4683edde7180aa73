#include "engine/base/Settings.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/base/FromChars.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A settings file is a few hundred bytes; refuse anything absurd rather than read it.
constexpr std::uintmax_t kMaxFileSize = 1u << 20;

using Problem = std::optional<std::string>;  // nullopt: applied

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Problem SetInt(int& field, std::string_view value, int low, int high) {
    auto number = ParseNumber<long long>(value);
    if (!number) return "not a whole number: " + Quoted(value);
    if (*number < low || *number > high)
        return "out of range " + std::to_string(low) + ".." + std::to_string(high) + ": " +
               Quoted(value);
    field = static_cast<int>(*number);
    return std::nullopt;
}

Problem SetFloat(float& field, std::string_view value, double low, double high) {
    auto number = ParseNumber<double>(value);
    if (!number) return "not a number: " + Quoted(value);
    if (!std::isfinite(*number) || *number < low || *number > high) {
        std::ostringstream range;
        range << "out of range " << low << ".." << high << ": " << Quoted(value);
        return range.str();
    }
    field = static_cast<float>(*number);
    return std::nullopt;
}

Problem SetBool(bool& field, std::string_view value) {
    for (std::string_view yes : {"true", "yes", "on", "1"}) {
        if (EqualsIgnoringCase(value, yes)) {
            field = true;
            return std::nullopt;
        }
    }
    for (std::string_view no : {"false", "no", "off", "0"}) {
        if (EqualsIgnoringCase(value, no)) {
            field = false;
            return std::nullopt;
        }
    }
    return "not true or false: " + Quoted(value);
}

template <typename E>
Problem SetChoice(E& field, std::string_view value,
                  std::initializer_list<std::pair<std::string_view, E>> choices) {
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (EqualsIgnoringCase(value, name)) {
            field = choice;
            return std::nullopt;
        }
        names += names.empty() ? "" : " or ";
        names += name;
    }
    return "not " + names + ": " + Quoted(value);
}

Problem SetText(std::string& field, std::string_view value) {
    field = value;
    return std::nullopt;
}

Problem SetNonEmpty(std::string& field, std::string_view value) {
    if (value.empty()) return std::string("must not be empty");
    field = value;
    return std::nullopt;
}

bool IsWebAddress(std::string_view value) {
    if (!value.starts_with("https://") && !value.starts_with("http://")) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

Problem SetBaseUrl(std::string& field, std::string_view value) {
    if (!IsWebAddress(value) || !value.ends_with("/"))
        return "not an http(s) address ending with '/': " + Quoted(value);
    field = value;
    return std::nullopt;
}

Problem SetPackageName(std::string& field, std::string_view value) {
    for (char c : value) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_';
        if (!ok) return "not a package name (letters, digits, '.', '_'): " + Quoted(value);
    }
    field = value;
    return std::nullopt;
}

Problem SetList(std::vector<std::string>& field, std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view item = Trim(value.substr(0, comma));
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    field = std::move(items);
    return std::nullopt;
}

constexpr std::string_view kPrivacyPrefix = "privacyPolicy.";

Problem SetPrivacyPolicy(std::vector<PrivacyPolicyLink>& table, std::string_view publisherKey,
                         std::string_view address) {
    if (publisherKey.empty()) return std::string("no publisher key after 'privacyPolicy.'");
    if (!address.empty() && !IsWebAddress(address))
        return "not an http(s) address: " + Quoted(address);
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->publisherKey != publisherKey) continue;
        if (address.empty())
            table.erase(it);
        else
            it->address = address;
        return std::nullopt;
    }
    if (!address.empty()) table.push_back({std::string(publisherKey), std::string(address)});
    return std::nullopt;
}

using S = Settings;

struct Field {
    std::string_view key;
    Problem (*apply)(Settings&, std::string_view);
};

// Every key of the settings, in the one place where a value turns into a field.
const Field kFields[] = {
    {"storeTarget",
     [](S& s, std::string_view v) {
         return SetChoice(
             s.storeTarget, v,
             {{"GooglePlay", S::StoreTarget::GooglePlay}, {"Amazon", S::StoreTarget::Amazon}});
     }},
    {"packageName", [](S& s, std::string_view v) { return SetPackageName(s.packageName, v); }},
    {"publisherKey", [](S& s, std::string_view v) { return SetText(s.publisherKey, v); }},
    {"publisherStoreName",
     [](S& s, std::string_view v) { return SetText(s.publisherStoreName, v); }},
    {"baseUrl", [](S& s, std::string_view v) { return SetBaseUrl(s.baseUrl, v); }},
    {"caFile", [](S& s, std::string_view v) { return SetText(s.caFile, v); }},
    {"requestTimeoutSeconds",
     [](S& s, std::string_view v) { return SetFloat(s.requestTimeoutSeconds, v, 0.1, 3600.0); }},
    {"orientation",
     [](S& s, std::string_view v) {
         return SetChoice(
             s.orientation, v,
             {{"landscape", S::Orientation::Landscape}, {"portrait", S::Orientation::Portrait}});
     }},
    {"screenWidth", [](S& s, std::string_view v) { return SetInt(s.screenWidth, v, 1, 16384); }},
    {"screenHeight", [](S& s, std::string_view v) { return SetInt(s.screenHeight, v, 1, 16384); }},
    {"ironSourceAppKey", [](S& s, std::string_view v) { return SetText(s.ironSourceAppKey, v); }},
    {"ironSourceBannerPosition",
     [](S& s, std::string_view v) {
         return SetChoice(s.ironSourceBannerPosition, v,
                          {{"top", S::BannerPosition::Top}, {"bottom", S::BannerPosition::Bottom}});
     }},
    {"unityAdsGameId", [](S& s, std::string_view v) { return SetText(s.unityAdsGameId, v); }},
    {"unityAdsTestMode", [](S& s, std::string_view v) { return SetBool(s.unityAdsTestMode, v); }},
    {"unityAdsRewardedPlacement",
     [](S& s, std::string_view v) { return SetNonEmpty(s.unityAdsRewardedPlacement, v); }},
    {"unityAdsVideoPlacement",
     [](S& s, std::string_view v) { return SetNonEmpty(s.unityAdsVideoPlacement, v); }},
    {"adTestDeviceIds", [](S& s, std::string_view v) { return SetList(s.adTestDeviceIds, v); }},
    {"fillRate", [](S& s, std::string_view v) { return SetFloat(s.fillRate, v, 0.0, 1.0); }},
    {"loadLatencySeconds",
     [](S& s, std::string_view v) { return SetFloat(s.loadLatencySeconds, v, 0.0, 60.0); }},
    {"randomSeed",
     [](S& s, std::string_view v) -> Problem {
         auto seed = ParseNumber<uint32_t>(v);
         if (!seed) return "not a whole number 0..4294967295: " + Quoted(v);
         s.randomSeed = *seed;
         return std::nullopt;
     }},
    {"stampSeed",
     [](S& s, std::string_view v) -> Problem {
         auto seed = ParseNumber<uint32_t>(v);
         if (!seed) return "not a whole number 0..4294967295: " + Quoted(v);
         s.stampSeed = *seed;
         return std::nullopt;
     }},
};

// One "key = value" line (comments and blank lines are filtered by the caller).
Problem ApplyLine(Settings& settings, std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no '=' in " + Quoted(Trim(line));
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (key.empty()) return std::string("no key before '='");
    if (key.starts_with(kPrivacyPrefix))
        return SetPrivacyPolicy(settings.privacyPolicies, key.substr(kPrivacyPrefix.size()), value);
    for (const Field& field : kFields) {
        if (field.key != key) continue;
        if (Problem problem = field.apply(settings, value))
            return std::string(key) + ": " + *problem;
        return std::nullopt;
    }
    return "unknown key " + Quoted(key);
}

}  // namespace

fs::path Settings::DefaultFile() {
#ifdef BREAKFAST_SOURCE_DIR
    return fs::path(BREAKFAST_SOURCE_DIR) / "settings" / "breakfast.settings";
#else
    return fs::path("settings") / "breakfast.settings";
#endif
}

bool Settings::LoadFile(const fs::path& path) {
    try {
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        std::string problem;
        if (!fs::exists(status))
            problem = "it is missing";
        else if (!fs::is_regular_file(status))
            problem = "it is not a file";
        else if (fs::file_size(path, ec) > kMaxFileSize && !ec)
            problem = "it is too large";
        std::ifstream in;
        if (problem.empty()) {
            in.open(path, std::ios::binary);
            if (!in) problem = "it cannot be opened";
        }
        if (!problem.empty()) {
            Log::Error("Settings: cannot read " + path.string() + " (" + problem +
                       "); using the defaults");
            return false;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            Log::Error("Settings: cannot read " + path.string() + "; using the defaults");
            return false;
        }
        std::string_view rest = text;
        if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 byte order mark
        int lineNumber = 0;
        while (!rest.empty()) {
            ++lineNumber;
            size_t end = rest.find('\n');
            std::string_view line = Trim(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.empty() || line.front() == '#') continue;
            if (Problem problem = ApplyLine(*this, line))
                Log::Warning("Settings: " + path.string() + ":" + std::to_string(lineNumber) +
                             ": " + *problem + "; line ignored");
        }
        return true;
    } catch (const std::exception& e) {
        Log::Error("Settings: cannot read " + path.string() + " (" + e.what() + ")");
    } catch (...) {
        Log::Error("Settings: cannot read " + path.string());
    }
    return false;
}

bool Settings::ApplyOverride(std::string_view keyEqualsValue) {
    try {
        if (Problem problem = ApplyLine(*this, keyEqualsValue)) {
            Log::Warning("Settings: --set " + std::string(keyEqualsValue) + ": " + *problem +
                         "; ignored");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Log::Error("Settings: --set " + std::string(keyEqualsValue) + ": " + e.what());
    } catch (...) {
        Log::Error("Settings: --set " + std::string(keyEqualsValue) + ": failed");
    }
    return false;
}

std::optional<std::string> Settings::PrivacyPolicyAddress(std::string_view key) const {
    for (const PrivacyPolicyLink& link : privacyPolicies)
        if (link.publisherKey == key) return link.address;
    return std::nullopt;
}

}  // namespace engine
