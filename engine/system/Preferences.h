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
// on pause and on quit. The store keeps which keys it set or deleted since it was loaded or last
// saved (DeleteAll() deletes every key it holds at that moment). A save takes turns with every
// other store on the same folder, in this process or another copy of the game: it locks the
// folder (FolderLock), reads the file again, applies to what it finds only the keys it changed,
// writes the result and drops the lock; the values in memory are then that result, so keys
// another copy saved in between are kept and become visible here. A file that is missing at that
// moment counts as holding what this store last had. The write goes through a temporary file
// of its own beside the file ("<file>.<process id>-<count>.tmp", created new, never through a
// link), is flushed to the disk, renamed over the file and the folder is flushed too, so a crash
// at any moment leaves either the old or the new complete file. Temporary files that a killed
// save left are removed at Load() (only regular files of this user with that name pattern,
// whose process is gone).
//
// Held writes. A host whose copy of the file must be brought up to date before each write (the
// browser: another tab of the site may have saved since this one loaded) holds the store's
// writes: while they are held, Save() and FlushIfDirty() write nothing, return at once (Save()
// returns true) and leave the store dirty; the host lets them go when its copy is current and
// calls FlushIfDirty() itself.
//
// Memory only. MemoryOnly() makes a store with no file that never touches the disk, for runs
// that must leave nothing behind (tests, tools): Save() keeps a copy of the values in memory and
// succeeds, Load() goes back to that copy. It logs nothing.
//
// Failures. A failed save logs one error line and returns false; the values stay in memory and
// the store stays dirty. FlushIfDirty() does not retry a failed save until the store changes
// again (so a full disk costs no write and no error line per frame); Save() always retries. A
// save whose file would be larger than kMaxFileBytes fails the same way, so the store never
// writes a file it would refuse to read.
// A save that finds the folder locked by another store for longer than kLockWait (another copy
// is in the middle of its save, or stopped there) returns false with one warning line for the
// whole wait; the changes stay in memory and FlushIfDirty() tries again at every frame without
// waiting, until one gets the lock. Where the folder cannot be locked at all (a file system
// without locks), saves go on without the lock: each one still writes a complete file of its own.
// Load() of a missing file gives an empty store. Two kinds of trouble are kept apart:
//  - Content that does not check out (wrong header, wrong length, wrong checksum, malformed
//    entry, or a file larger than kMaxFileBytes, found from its size before reading) is moved
//    aside to "<file>.corrupt-<UTC time>[-N]" (never overwritten, never deleted), logged with
//    exactly one error line naming the file, and the store starts empty. If it cannot be moved
//    aside, saves refuse to write over it (each one tries to move it aside again first). A save
//    that finds such content in place of a file that was good at load moves it aside the same
//    way and writes the values this store holds.
//  - A file that cannot be opened or read (permission, too many open files, an I/O error) or
//    is not a regular file (a folder, a pipe, a device) is left alone: it is opened without
//    blocking and never read past its type, one error line names it, the run goes on with an
//    empty store, and nothing is written over it until the next Load(): FlushIfDirty() skips,
//    Save() fails without another line (the load's line said it). So a passing read error does
//    not forget the player's answers. A save that cannot read the file again writes nothing
//    either: it fails with one error line, like any failed save.
//
// File format (version 1), all numbers in decimal ASCII unless said otherwise:
//   "BREAKFAST-PREFERENCES 1\n"
//   "size <payload byte count> crc32 <8 lowercase hex digits, CRC-32 of the payload>\n"
//   payload: entries sorted by key, each "<t> <key length> <value length>\n<key><value>\n"
//   where t is 'i' (value: the integer), 'f' (value: the float's IEEE-754 bits as 8 lowercase
//   hex digits, so every float, NaN payloads and -0 included, round-trips exactly) or 's'
//   (value: the text's bytes as they are). Nothing may follow the payload.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The calls Load() and Save() read the file with (null: the system's open() and read(), which
// set errno on failure). Tests put in failing ones, since permission bits do not stop a reader as
// root. beforeRename, when set, is called with the temporary file's path once a save has written
// it in full, just before the rename (tests hold a save there, or kill it).
struct PreferencesFileCalls {
    int (*open)(const char* path, int flags) = nullptr;
    std::ptrdiff_t (*read)(int fd, void* buffer, std::size_t size) = nullptr;
    void (*beforeRename)(const char* temp) = nullptr;
};

class Preferences {
  public:
    // Far above what the game stores (a few kilobytes); the format itself has no limit, but no
    // file this store reads or writes is larger.
    static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;
    // The longest a save waits for another store's save on the same folder. Far above what a
    // save takes (the few milliseconds of a flush to the disk), short enough for one frame.
    static constexpr std::chrono::milliseconds kLockWait{60};

    // The file is not read until Load(). An empty path keeps the store in memory only: saves
    // then fail with an error line (MemoryOnly() is the store that means to have no file).
    explicit Preferences(std::filesystem::path file, PreferencesFileCalls calls = {});
    static Preferences MemoryOnly();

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
    bool IsMemoryOnly() const { return memoryOnly; }
    void SetWritesHeld(bool held) { writesHeld = held; }
    bool WritesHeld() const { return writesHeld; }

  private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    void Store(std::string_view key, Value value);
    void Changed();
    bool SaveUnderLock(std::string& problem);
    bool SaveWaitingAtMost(std::chrono::milliseconds wait);

    std::filesystem::path file;
    ValueMap values;
    std::set<std::string, std::less<>> changedKeys;  // set or deleted since the last load or save
    bool dirty = false;
    uint64_t revision = 0;            // counts changes
    uint64_t failedRevision = ~0ull;  // the revision whose save failed last
    bool lockBusy = false;            // the last save found the folder locked for its whole wait
    bool savedWithoutLockLogged = false;
    bool fileMustBeMovedAside = false;
    bool fileLeftAlone = false;  // it could not be read: nothing is written over it this run
    PreferencesFileCalls calls;
    bool memoryOnly = false;
    bool writesHeld = false;
    ValueMap savedInMemory;  // what Save() kept (memory only)
};

}  // namespace engine
