// The preference store: typed values (32-bit integer, float, text) under text keys, kept in one
// file in the user's data folder, in the manner of a game engine's player preferences.
//
// States: clean (memory equals the file) and dirty (something changed since the last write).
// Setting a key to the value and type it already holds, deleting a missing key or clearing an
// empty store changes nothing and leaves the store clean. Reading a key stored with another type
// returns the default. Keys and values may hold any bytes.
//
// Saving. Save() writes at once when the store is dirty and returns true without touching the
// disk when it is clean. FlushIfDirty() is what the frame loop calls at the end of every frame,
// on pause and on quit. A write goes to "<file>.tmp" beside the file, is flushed to the disk,
// renamed over the file and the folder is flushed too, so a crash at any moment leaves either
// the old or the new complete file.
//
// Failures. A failed save logs one error line and returns false; the values stay in memory and
// the store stays dirty. FlushIfDirty() does not retry a failed save until the store changes
// again (so a full disk costs no write and no error line per frame); Save() always retries.
// Load() of a missing file gives an empty store. A file that cannot be read or does not check
// out (wrong header, wrong length, wrong checksum, malformed entry) is moved aside to
// "<file>.corrupt-<UTC time>[-N]" (never overwritten, never deleted), logged with exactly one
// error line naming the file, and the store starts empty. If it cannot be moved aside, saves
// refuse to write over it (each one tries to move it aside again first).
//
// File format (version 1), all numbers in decimal ASCII unless said otherwise:
//   "BREAKFAST-PREFERENCES 1\n"
//   "size <payload byte count> crc32 <8 lowercase hex digits, CRC-32 of the payload>\n"
//   payload: entries sorted by key, each "<t> <key length> <value length>\n<key><value>\n"
//   where t is 'i' (value: the integer), 'f' (value: the float's IEEE-754 bits as 8 lowercase
//   hex digits, so every float, NaN payloads and -0 included, round-trips exactly) or 's'
//   (value: the text's bytes as they are). Nothing may follow the payload.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
  public:
    // The file is not read until Load(). An empty path keeps the store in memory only: saves
    // then fail with an error line.
    explicit Preferences(std::filesystem::path file);

    // Replaces the whole store with the file's content (unsaved changes are dropped). True when
    // the file was read or is missing; false when it was unreadable or corrupt.
    bool Load();
    const std::filesystem::path& File() const { return file; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool Save();
    void FlushIfDirty();
    bool IsDirty() const { return dirty; }

  private:
    using Value = std::variant<int, float, std::string>;

    void Store(std::string_view key, Value value);
    void Changed();

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    uint64_t revision = 0;            // counts changes
    uint64_t failedRevision = ~0ull;  // the revision whose save failed last
    bool fileMustBeMovedAside = false;
};

}  // namespace engine
