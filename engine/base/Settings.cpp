/*
 * Checks "key = value" text against the declared keys and keeps what passes as plain strings.
 * LoadFile, ApplyOverride and Set all end in ApplyLine, which asks Refusal before it touches the
 * stored values, so a refused line leaves the earlier value standing. The typed reads parse the
 * stored string again on each call and use the caller's fallback when nothing is stored or it does
 * not parse. Keys have to be declared before lines are applied, and since a later line replaces an
 * earlier one, overrides must come after the file to win.
 */
#include "engine/base/Settings.h"

#include <cmath>
#include <exception>
#include <sstream>

#include "engine/base/InstallPaths.h"
#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/base/SmallFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A settings file is a few hundred bytes; refuse anything absurd rather than read it.
constexpr std::uintmax_t kMaxFileSize = 1u << 20;

using Problem = std::optional<std::string>;  // nullopt: accepted

// LF is absent because LoadFile already cuts lines there; CR is included so that a CRLF file does
// not leave one at the end of each value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only A to Z, independent of the locale; any other byte, such as part of a UTF-8 letter,
// has to match exactly.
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

std::optional<bool> ParseBool(std::string_view value) {
    for (std::string_view yes : {"true", "yes", "on", "1"})
        if (EqualsIgnoringCase(value, yes)) return true;
    for (std::string_view no : {"false", "no", "off", "0"})
        if (EqualsIgnoringCase(value, no)) return false;
    return std::nullopt;
}

std::optional<size_t> ParseChoice(const SettingKey& key, std::string_view value) {
    for (size_t i = 0; i < key.choices.size(); ++i)
        if (EqualsIgnoringCase(value, key.choices[i])) return i;
    return std::nullopt;
}

// For "a, ,b," the items are "a" and "b": the blank middle item trims to nothing and is dropped,
// and the text after the last comma is empty, which ends the loop.
std::vector<std::string> ParseList(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view item = Trim(value.substr(0, comma));
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return items;
}

// Why a value does not fit its key; nullopt when it does.
Problem Refusal(const SettingKey& key, std::string_view value) {
    using Kind = SettingKey::Kind;
    switch (key.kind) {
        case Kind::Text:
        case Kind::Table:
            // For a table this runs only with a non-empty value, because ApplyLine treats an empty
            // one as a removal and skips the check.
            return key.check ? key.check(value) : std::nullopt;
        case Kind::NonEmptyText:
            if (value.empty()) return std::string("must not be empty");
            return std::nullopt;
        case Kind::Int: {
            auto low = static_cast<long long>(key.low), high = static_cast<long long>(key.high);
            // Parsed wider than int so that 3000000000 is reported as out of range and not as "not
            // a whole number".
            auto number = ParseNumber<long long>(value);
            if (!number) return "not a whole number: " + Quoted(value);
            if (*number < low || *number > high)
                return "out of range " + std::to_string(low) + ".." + std::to_string(high) + ": " +
                       Quoted(value);
            return std::nullopt;
        }
        case Kind::Float: {
            // ParseNumber's default limits are the lowest and highest finite doubles, so an
            // infinity or NaN already comes back as none and is reported as not a number.
            auto number = ParseNumber<double>(value);
            if (!number) return "not a number: " + Quoted(value);
            if (!std::isfinite(*number) || *number < key.low || *number > key.high) {
                // A stream writes a bound of 0.5 as "0.5", where std::to_string would give
                // "0.500000".
                std::ostringstream range;
                range << "out of range " << key.low << ".." << key.high << ": " << Quoted(value);
                return range.str();
            }
            return std::nullopt;
        }
        case Kind::Seed:
            // The unsigned parse takes no sign, so "-1" is refused here and does not wrap to a
            // large seed.
            if (!ParseNumber<uint32_t>(value))
                return "not a whole number 0..4294967295: " + Quoted(value);
            return std::nullopt;
        case Kind::Bool:
            if (!ParseBool(value)) return "not true or false: " + Quoted(value);
            return std::nullopt;
        case Kind::Choice: {
            if (ParseChoice(key, value)) return std::nullopt;
            std::string names;
            // With the choices "low" and "high", the value "mid" gives: not low or high: 'mid'.
            for (std::string_view name : key.choices) {
                names += names.empty() ? "" : " or ";
                names += name;
            }
            return "not " + names + ": " + Quoted(value);
        }
        // Any text is a list; an empty value or "," is accepted and later reads as a list with no
        // items.
        case Kind::List:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// The key keeps views, not copies, of its name, so the characters must outlive the key and every
// Settings it is declared to; string literals do.
SettingKey SettingKey::Text(std::string_view name, Check check) {
    return {.name = name, .kind = Kind::Text, .check = check};
}
SettingKey SettingKey::NonEmptyText(std::string_view name) {
    return {.name = name, .kind = Kind::NonEmptyText};
}
SettingKey SettingKey::Int(std::string_view name, int low, int high) {
    // A double holds every 32-bit int exactly, so Refusal gets the same bounds back when it casts
    // them.
    return {.name = name, .kind = Kind::Int, .low = double(low), .high = double(high)};
}
SettingKey SettingKey::Float(std::string_view name, double low, double high) {
    return {.name = name, .kind = Kind::Float, .low = low, .high = high};
}
SettingKey SettingKey::Seed(std::string_view name) {
    return {.name = name, .kind = Kind::Seed};
}
SettingKey SettingKey::Bool(std::string_view name) {
    return {.name = name, .kind = Kind::Bool};
}
SettingKey SettingKey::Choice(std::string_view name, std::vector<std::string_view> choices) {
    return {.name = name, .kind = Kind::Choice, .choices = std::move(choices)};
}
SettingKey SettingKey::List(std::string_view name) {
    return {.name = name, .kind = Kind::List};
}
// The prefix is matched as it stands, with no separator added, so it must bring its own, as in
// "privacyPolicy.".
SettingKey SettingKey::Table(std::string_view prefix, std::string_view rowNoun, Check check) {
    return {.name = prefix, .kind = Kind::Table, .check = check, .rowNoun = rowNoun};
}

void Settings::Declare(std::span<const SettingKey> keys) {
    for (const SettingKey& key : keys) {
        bool known = false;
        // The search includes keys added earlier in this same call, so a name repeated within
        // `keys` also keeps its first declaration.
        for (const SettingKey& old : declared) known = known || old.name == key.name;
        if (!known) declared.push_back(key);
    }
}

fs::path Settings::DefaultFile() {
    return InstallPaths::SettingsFile();
}

// One "key = value" line (comments and blank lines are filtered by the caller).
Settings::Problem Settings::ApplyLine(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no '=' in " + Quoted(Trim(line));
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    if (key.empty()) return std::string("no key before '='");
    // The first declaration that matches decides. A table "a." declared before a plain key "a.b"
    // would take the line "a.b = 1" as its row "b", so declaration order matters when a prefix
    // covers another key.
    for (const SettingKey& declaredKey : declared) {
        if (declaredKey.kind == SettingKey::Kind::Table) {
            if (!key.starts_with(declaredKey.name)) continue;
            std::string_view row = key.substr(declaredKey.name.size());
            if (row.empty())
                return "no " + std::string(declaredKey.rowNoun) + " after " +
                       Quoted(declaredKey.name);
            // An empty value removes the row, so it skips the check; otherwise a check that
            // refuses empty text would make rows impossible to remove.
            if (!value.empty())
                if (Problem problem = Refusal(declaredKey, value)) return problem;
            for (auto it = values.begin(); it != values.end(); ++it) {
                if (it->key != key) continue;
                if (value.empty())
                    values.erase(it);
                else
                    it->value = value;
                return std::nullopt;
            }
            // Removing a row that was never set changes nothing and still counts as accepted.
            if (!value.empty()) values.push_back({std::string(key), std::string(value)});
            return std::nullopt;
        }
        if (declaredKey.name != key) continue;
        // Unlike in a table, an empty value here is a value: a Text key without a check stores it,
        // and it then hides the fallback.
        if (Problem problem = Refusal(declaredKey, value))
            return std::string(key) + ": " + *problem;
        for (Entry& entry : values) {
            if (entry.key != key) continue;
            entry.value = value;
            return std::nullopt;
        }
        values.push_back({std::string(key), std::string(value)});
        return std::nullopt;
    }
    return "unknown key " + Quoted(key);
}

bool Settings::LoadFile(const fs::path& path) {
    try {
        SmallFileRead read = ReadSmallFile(path, kMaxFileSize);
        // An empty file still has `bytes`, just with no characters, so it loads successfully with
        // no lines; only a refused read lands here.
        if (!read.bytes) {
            Log::Error("base: cannot read the settings file " + path.string() + " (" +
                       read.problem + "); using the defaults");
            return false;
        }
        // `rest` and `line` are views into this buffer, so `read` must stay alive through the
        // loop; ApplyLine copies what it stores.
        const std::string& text = *read.bytes;
        std::string_view rest = text;
        if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 byte order mark
        int lineNumber = 0;
        while (!rest.empty()) {
            // Counted before blank lines and comments are skipped, so the number in a warning
            // matches the one an editor shows.
            ++lineNumber;
            size_t end = rest.find('\n');
            std::string_view line = Trim(rest.substr(0, end));
            // A last line without LF gives npos, and npos + 1 wraps to 0: without this case `rest`
            // would start over at the same line and the loop would never end.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.empty() || line.front() == '#') continue;
            if (Problem problem = ApplyLine(line))
                Log::Warning("base: " + path.string() + ":" + std::to_string(lineNumber) + ": " +
                             *problem + "; line ignored");
        }
        return true;
    } catch (const std::exception& e) {
        // Lines applied before the exception stay in force, although the load reports failure.
        Log::Error("base: cannot read the settings file " + path.string() + " (" + e.what() + ")");
    } catch (...) {
        Log::Error("base: cannot read the settings file " + path.string());
    }
    return false;
}

// Comments are not recognised here: "#a=1" is looked up as a key named "#a".
bool Settings::ApplyOverride(std::string_view keyEqualsValue) {
    try {
        if (Problem problem = ApplyLine(keyEqualsValue)) {
            Log::Warning("base: --set " + std::string(keyEqualsValue) + ": " + *problem +
                         "; ignored");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Log::Error("base: --set " + std::string(keyEqualsValue) + ": " + e.what());
    } catch (...) {
        Log::Error("base: --set " + std::string(keyEqualsValue) + ": failed");
    }
    return false;
}

bool Settings::Set(std::string_view key, std::string_view value) {
    // The pair is joined and split again by ApplyLine, so blanks around the value are trimmed and
    // `key` must not contain '=': the key "a=b" with value "c" would set "a" to "b=c".
    const std::string line = std::string(key) + "=" + std::string(value);
    try {
        if (Problem problem = ApplyLine(line)) {
            Log::Warning("base: " + line + ": " + *problem + "; ignored");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Log::Error("base: " + line + ": " + e.what());
    }
    return false;
}

// The pointer leads into `values` and may dangle after the next accepted line, so the reads here
// copy or parse the string at once.
const std::string* Settings::Value(std::string_view key) const {
    for (const Entry& entry : values)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

std::string Settings::Text(const SettingKey& key, std::string fallback) const {
    const std::string* value = Value(key.name);
    return value ? *value : std::move(fallback);
}

int Settings::Int(const SettingKey& key, int fallback) const {
    const std::string* value = Value(key.name);
    // The range was checked when the line was applied, against the declared key; neither the
    // bounds of the `key` passed here nor the fallback is checked.
    std::optional<int> number = value ? ParseNumber<int>(*value) : std::nullopt;
    return number.value_or(fallback);
}

float Settings::Float(const SettingKey& key, float fallback) const {
    const std::string* value = Value(key.name);
    // Parsed as double, just as Refusal did, and narrowed only afterwards, so the result is the
    // nearest float and not the exact text.
    std::optional<double> number = value ? ParseNumber<double>(*value) : std::nullopt;
    return number ? static_cast<float>(*number) : fallback;
}

uint32_t Settings::Seed(const SettingKey& key, uint32_t fallback) const {
    const std::string* value = Value(key.name);
    return (value ? ParseNumber<uint32_t>(*value) : std::nullopt).value_or(fallback);
}

bool Settings::Bool(const SettingKey& key, bool fallback) const {
    const std::string* value = Value(key.name);
    return (value ? ParseBool(*value) : std::nullopt).value_or(fallback);
}

std::vector<std::string> Settings::List(const SettingKey& key,
                                        std::vector<std::string> fallback) const {
    const std::string* value = Value(key.name);
    // A stored empty list wins over the fallback, which lets a settings line switch a default list
    // off.
    return value ? ParseList(*value) : std::move(fallback);
}

std::optional<size_t> Settings::ChoiceIndex(const SettingKey& key) const {
    const std::string* value = Value(key.name);
    // The index counts in the choices of the `key` passed in, not those of the declared copy, so
    // both must list them in the same order.
    return value ? ParseChoice(key, *value) : std::nullopt;
}

std::vector<SettingRow> Settings::Rows(const SettingKey& key) const {
    std::vector<SettingRow> rows;
    for (const Entry& entry : values)
        if (entry.key.starts_with(key.name) && entry.key.size() > key.name.size())
            rows.push_back({entry.key.substr(key.name.size()), entry.value});
    return rows;
}

}  // namespace engine
