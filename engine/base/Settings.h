// The settings reader: the build settings as key/value text, read once at start from a settings
// file, then from the command line's "--set key=value" overrides. It knows no module's values:
// each module declares its keys (a SettingKey: the name, the kind of value and its range or
// choices) and reads its own typed settings back through the typed reads below, which give the
// value of the last line that checked out, or the module's default when no line did.
//
// File format: one "key = value" a line; the first '=' splits the line; blanks around key and
// value are trimmed; a line whose first non-blank character is '#' is a comment; blank lines are
// ignored; a '#' inside a value is part of it; no quoting. A later line for the same key wins.
// A table key is a prefix ("privacyPolicy."): each line "<prefix><row> = <value>" sets one row,
// rows kept in the order they first appear; a repeated row replaces its value in place and an
// empty value removes the row.
//
// Failures never throw and never stop the game: an undeclared key, a line without '=', a value
// that does not parse or is out of range logs a warning with the file name and line number (or
// the override's text) and is ignored, so the key keeps what it had; a missing or unreadable file,
// or anything but a regular file of at most 1 MiB (read as SmallFile.h says: a pipe or a device is
// refused without waiting or reading), logs one error and every key keeps its default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One key of the settings file, as the module that owns it declares it.
struct SettingKey {
    enum class Kind {
        Text,          // any text, `check` may narrow it
        NonEmptyText,  // any text but the empty one
        Int,           // a whole number in low..high
        Float,         // a finite number in low..high
        Seed,          // a whole number 0..4294967295
        Bool,          // true/yes/on/1 or false/no/off/0, any case
        Choice,        // one of `choices`, any case
        List,          // comma-separated items, blanks trimmed, empty items dropped
        Table,         // `name` is a prefix; see the file format above
    };
    // Why a value is refused (nullopt: accepted), for the log line.
    using Check = std::optional<std::string> (*)(std::string_view value);

    std::string_view name;
    Kind kind = Kind::Text;
    double low = 0, high = 0;
    std::vector<std::string_view> choices = {};
    Check check = nullptr;          // Text values and table rows
    std::string_view rowNoun = {};  // Table: what a row's name is, for the log line

    static SettingKey Text(std::string_view name, Check check = nullptr);
    static SettingKey NonEmptyText(std::string_view name);
    static SettingKey Int(std::string_view name, int low, int high);
    static SettingKey Float(std::string_view name, double low, double high);
    static SettingKey Seed(std::string_view name);
    static SettingKey Bool(std::string_view name);
    static SettingKey Choice(std::string_view name, std::vector<std::string_view> choices);
    static SettingKey List(std::string_view name);
    static SettingKey Table(std::string_view prefix, std::string_view rowNoun, Check check);
};

struct SettingRow {
    std::string name;
    std::string value;
    bool operator==(const SettingRow&) const = default;
};

class Settings {
  public:
    // A reader that knows no key: every line is unknown. Declare keys before loading; a name
    // declared already keeps its first declaration.
    Settings() = default;
    explicit Settings(std::span<const SettingKey> keys) { Declare(keys); }
    void Declare(std::span<const SettingKey> keys);

    // The settings file of this build (see engine/base/InstallPaths.h).
    static std::filesystem::path DefaultFile();

    // Applies the file's lines. False when the file cannot be read (an error is logged); lines
    // with problems only log warnings.
    bool LoadFile(const std::filesystem::path& path);
    // Applies one "key=value" (the text after --set). False, with a warning, when ignored.
    bool ApplyOverride(std::string_view keyEqualsValue);
    // Sets one key from code (a test, the demo); false, with a warning, when ignored.
    bool Set(std::string_view key, std::string_view value);

    // Typed reads of a declared key: the last accepted value, else the fallback.
    std::string Text(const SettingKey& key, std::string fallback) const;
    int Int(const SettingKey& key, int fallback) const;
    float Float(const SettingKey& key, float fallback) const;
    uint32_t Seed(const SettingKey& key, uint32_t fallback) const;
    bool Bool(const SettingKey& key, bool fallback) const;
    std::vector<std::string> List(const SettingKey& key, std::vector<std::string> fallback) const;
    // The index of the accepted choice in key.choices; the values map it to the caller's type.
    template <class E>
    E Choice(const SettingKey& key, std::span<const E> values, E fallback) const {
        std::optional<size_t> index = ChoiceIndex(key);
        return index && *index < values.size() ? values[*index] : fallback;
    }
    // A table's rows, in table order.
    std::vector<SettingRow> Rows(const SettingKey& key) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    using Problem = std::optional<std::string>;

    Problem ApplyLine(std::string_view line);
    const std::string* Value(std::string_view key) const;
    std::optional<size_t> ChoiceIndex(const SettingKey& key) const;

    std::vector<SettingKey> declared;
    std::vector<Entry> values;  // accepted values, one per key (tables: one per row, in order)
};

}  // namespace engine
