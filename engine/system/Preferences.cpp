/*
 * Keeps typed settings in memory and writes them to one checksummed file that several running
 * copies of the game may share. Load reads and decodes the file and tries to move aside one whose
 * content is unusable. Setters change only the map and note the key in changedKeys; a save then
 * locks the folder, reads the file again and lays just those keys over it, so that another copy's
 * values survive. The dirty flag, revision and failedRevision decide when FlushIfDirty tries a
 * write, and fileLeftAlone blocks writing until the next Load.
 */
#include "engine/system/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "engine/base/AtomicFile.h"
#include "engine/base/BitCast.h"
#include "engine/base/Crc32.h"
#include "engine/base/FolderLock.h"
#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/base/SmallFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The newline is part of the match, so a header ending in "10" is not taken for this one.
constexpr std::string_view kMagic = "BREAKFAST-PREFERENCES 1\n";

// Covers only the entries, not the two lines before them.
uint32_t PayloadCrc(std::string_view bytes) {
    return Crc32(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Hex8(uint32_t v) {
    // Eight digits and the terminator. Leading zeros are kept, so 255 becomes "000000ff", because
    // ParseHex8 insists on eight characters.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return std::string(buf, 8);
}

// Strict inverse of Hex8: no prefix, sign, space or capital letter is accepted. Eight digits of
// four bits fill the 32-bit result exactly, so the shifts lose nothing.
std::optional<uint32_t> ParseHex8(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        v = (v << 4) | d;
    }
    return v;
}

using ValueMap = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Each entry is a line with the type letter, key length and value length, then key and value with
// nothing between them, then a newline. The key "volume" with the int 7 gives "i 6 1", newline,
// "volume7", newline. Because lengths mark the ends, keys and strings may hold spaces, newlines or
// zero bytes. The map is sorted, so equal contents encode to equal bytes.
std::string Encode(const ValueMap& values) {
    std::string payload;
    for (const auto& [key, value] : values) {
        char type;
        std::string text;
        if (const int* i = std::get_if<int>(&value)) {
            type = 'i';
            text = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            type = 'f';
            // The bit pattern is stored instead of a decimal, so every float comes back exactly,
            // negative zero included; 1.0f is written as 3f800000.
            text = Hex8(BitCast<uint32_t>(*f));
        } else {
            type = 's';
            text = std::get<std::string>(value);
        }
        payload += type;
        payload += ' ';
        payload += std::to_string(key.size());
        payload += ' ';
        payload += std::to_string(text.size());
        payload += '\n';
        payload += key;
        payload += text;
        payload += '\n';
    }
    std::string out(kMagic);
    // The size counts the payload alone. For the single "volume" entry above that is 6 bytes for
    // its first line and 8 for the second, so "size 14".
    out += "size " + std::to_string(payload.size()) + " crc32 " + Hex8(PayloadCrc(payload)) + "\n";
    out += payload;
    return out;
}

// Reads up to the next '\n' from pos; the line without its '\n', or nullopt when none is left.
std::optional<std::string_view> NextLine(std::string_view bytes, size_t& pos) {
    // On failure pos stays where it was. Trailing text without a newline counts as no line.
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

// All or nothing: entries gather in a local map, and the first fault returns nullopt with the
// cause in problem, so a caller never gets half a file.
std::optional<ValueMap> Decode(std::string_view bytes, std::string& problem) {
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        problem = "not a preference file (wrong header)";
        return std::nullopt;
    }
    size_t pos = kMagic.size();
    auto header = NextLine(bytes, pos);
    // "size <n> crc32 <hex8>"
    std::optional<size_t> size;
    std::optional<uint32_t> crc;
    if (header && header->starts_with("size ")) {
        std::string_view rest = header->substr(5);
        size_t space = rest.find(' ');
        if (space != std::string_view::npos && rest.substr(space + 1).starts_with("crc32 ")) {
            size = ParseNumber<size_t>(rest.substr(0, space));
            // Skips the space and the six characters of "crc32 ". In "14 crc32 0000abcd" the space
            // is at 2, so the digits start at 9.
            crc = ParseHex8(rest.substr(space + 1 + 6));
        }
    }
    if (!size || !crc) {
        problem = "malformed size line";
        return std::nullopt;
    }
    std::string_view payload = bytes.substr(pos);
    // Tested before the checksum so that the log can tell a cut-off file from an altered one.
    if (payload.size() != *size) {
        problem = payload.size() < *size ? "truncated (shorter than its size line says)"
                                         : "longer than its size line says";
        return std::nullopt;
    }
    if (PayloadCrc(payload) != *crc) {
        problem = "checksum mismatch";
        return std::nullopt;
    }
    ValueMap values;
    size_t p = 0;
    while (p < payload.size()) {
        auto line = NextLine(payload, p);
        std::optional<size_t> keyLength, valueLength;
        char type = 0;
        if (line && line->size() >= 2 && (*line)[1] == ' ') {
            type = (*line)[0];
            std::string_view rest = line->substr(2);
            size_t space = rest.find(' ');
            if (space != std::string_view::npos) {
                keyLength = ParseNumber<size_t>(rest.substr(0, space));
                valueLength = ParseNumber<size_t>(rest.substr(space + 1));
            }
        }
        // The order matters: the lengths come from the file and size_t wraps below zero, so each
        // comparison proves that the next subtraction is possible. Adding the lengths up instead
        // could overflow for huge numbers. The last size test leaves at least one byte, which
        // makes the index for the closing newline valid.
        if (!keyLength || !valueLength || payload.size() - p < *keyLength ||
            payload.size() - p - *keyLength < *valueLength ||
            payload.size() - p - *keyLength - *valueLength < 1 ||
            payload[p + *keyLength + *valueLength] != '\n') {
            problem = "malformed entry";
            return std::nullopt;
        }
        std::string key(payload.substr(p, *keyLength));
        std::string_view text = payload.substr(p + *keyLength, *valueLength);
        // Steps over key, value and newline. In the 14-byte example p is 6 after the first line,
        // and 6 + 6 + 1 + 1 = 14 ends the loop.
        p += *keyLength + *valueLength + 1;
        std::variant<int, float, std::string> value;
        if (type == 'i') {
            auto i = ParseNumber<int>(text);
            if (!i) {
                problem = "malformed integer entry";
                return std::nullopt;
            }
            value = *i;
        } else if (type == 'f') {
            auto bits = ParseHex8(text);
            if (!bits) {
                problem = "malformed float entry";
                return std::nullopt;
            }
            value = BitCast<float>(*bits);
        } else if (type == 's') {
            value = std::string(text);
        } else {
            problem = "unknown entry type";
            return std::nullopt;
        }
        // Encode writes from a map and cannot produce a key twice, so a repeat means the content
        // is not its output. Rejecting it avoids choosing between two values.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            problem = "duplicate key";
            return std::nullopt;
        }
    }
    return values;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Missing: no file. Unreadable: it could not be opened or read, or is no regular file; it is
// left alone. Unusable: its content cannot be ours (too large); it is moved aside like a file
// that fails to parse.
enum class ReadResult { Ok, Missing, Unreadable, Unusable };

std::string TooLarge(uint64_t size) {
    return std::to_string(size) + " bytes, more than the " +
           std::to_string(Preferences::kMaxFileBytes) + " a preference file may hold";
}

// Gives the variadic open a fixed two-argument signature, so that it can take the place of
// calls.open.
int SystemOpen(const char* path, int flags) {
    return ::open(path, flags);
}

std::ptrdiff_t SystemRead(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ReadResult ReadWholeFile(const fs::path& file, const PreferencesFileCalls& calls,
                         std::string& bytes, std::string& problem) {
    auto open = calls.open ? calls.open : SystemOpen;
    auto read = calls.read ? calls.read : SystemRead;
    // Without blocking: opening a pipe for reading would otherwise wait for a writer for good.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing folder on the path also gives ENOENT, so a very first start counts as Missing
        // and not as an error.
        if (errno == ENOENT) return ReadResult::Missing;
        problem = "cannot open it: " + ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    ReadResult result = ReadResult::Ok;
    // Asks about the open descriptor, not the path, so the kind and size belong to the very file
    // being read even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = "cannot read it: " + ErrnoText(errno);
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        problem = std::string("it is ") + FileKindName(st.st_mode) + ", not a regular file";
        // The limit is checked before reserve, so a huge file cannot cause a huge allocation. The
        // loop below checks again because the size may change after this.
        result = ReadResult::Unreadable;
    } else if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > Preferences::kMaxFileBytes) {
        problem = TooLarge(static_cast<uint64_t>(st.st_size));
        result = ReadResult::Unusable;
    } else {
        bytes.clear();
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buf[64 * 1024];
        for (;;) {
            std::ptrdiff_t n = read(fd, buf, sizeof buf);
            if (n < 0) {
                // A signal interrupted the read before any data arrived; nothing is lost by asking
                // again.
                if (errno == EINTR) continue;
                problem = "cannot read it: " + ErrnoText(errno);
                result = ReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<size_t>(n));
            if (bytes.size() > Preferences::kMaxFileBytes) {  // it grew while being read
                problem = TooLarge(bytes.size());
                result = ReadResult::Unusable;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// Fixed-width fields from year down to second, so names made from it sort by time. The result has
// 16 characters, well within buf.
std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames without ever replacing an existing target; -1 with errno set on failure (EEXIST when
// the target exists).
int RenameNoReplace(const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the kernel or the file system lacks the call or the flag, so the next
    // method gets its turn. Any other error is a real answer, EEXIST included.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A hard link fails when the target exists, so this cannot replace one either.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT) return -1;
    // No hard links here (or a directory): check, then rename.
    struct stat st {};
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

enum class MoveResult { Moved, Gone, Failed };

// Tries the time-stamped name first, then the same name with "-2", "-3" and so on up to "-1000",
// because two files may be moved aside within one second. Only a taken name leads to another try.
// Gone means that the source vanished, for instance because another copy of the game moved it
// first.
MoveResult MoveAside(const fs::path& file, fs::path& movedTo, std::string& problem) {
    const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(file.c_str(), candidate.c_str()) == 0) {
            movedTo = candidate;
            return MoveResult::Moved;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return MoveResult::Gone;
        problem = ErrnoText(errno);
        return MoveResult::Failed;
    }
    problem = "too many files already moved aside";
    return MoveResult::Failed;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits. A NaN then equals itself, so storing it again causes no new save,
    // while 0.0 and -0.0 differ and the change is kept.
    if (const float* f = std::get_if<float>(&a))
        return BitCast<uint32_t>(*f) == BitCast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file_, PreferencesFileCalls calls_)
    : file(std::move(file_)), calls(calls_) {}

// Such a store has an empty path. Saving copies values to savedInMemory and Load copies them back,
// so Load drops unsaved changes just as it does with a file.
Preferences Preferences::MemoryOnly() {
    Preferences store{std::filesystem::path()};
    store.memoryOnly = true;
    return store;
}

// Throws away unsaved changes first. False means that a file was there but could not be used; the
// store itself still works, starting empty.
bool Preferences::Load() {
    values.clear();
    changedKeys.clear();
    dirty = false;
    // The largest 64-bit number serves as "no failed save", a count that revision does not reach
    // in practice.
    failedRevision = ~0ull;
    lockBusy = false;
    fileMustBeMovedAside = false;
    fileLeftAlone = false;
    if (memoryOnly) values = savedInMemory;
    if (file.empty()) return true;
    RemoveLeftTemporaries(file);

    std::string bytes;
    std::string problem;
    switch (ReadWholeFile(file, calls, bytes, problem)) {
        case ReadResult::Missing:
            return true;
        case ReadResult::Ok:
            // When decoding fails, problem holds the cause and the break leads to the same moving
            // aside as for Unusable.
            if (auto decoded = Decode(bytes, problem)) {
                values = std::move(*decoded);
                return true;
            }
            break;
        case ReadResult::Unreadable:
            // Most likely passing (permissions, too many open files, a disk error): the file may
            // well hold the player's answers, so it is neither moved nor written over.
            fileLeftAlone = true;
            Log::Error("system: cannot use the preference file " + file.string() + " (" + problem +
                       "); running on defaults and leaving it as it is until the next start");
            return false;
        case ReadResult::Unusable:
            break;
    }

    fs::path movedTo;
    std::string moveProblem;
    std::string line =
        "system: cannot use the preference file " + file.string() + " (" + problem + "); ";
    switch (MoveAside(file, movedTo, moveProblem)) {
        case MoveResult::Moved:
            line += "moved it aside to " + movedTo.string();
            break;
        case MoveResult::Gone:
            line += "it is gone now";
            break;
        case MoveResult::Failed:
            line += "could not move it aside (" + moveProblem + "), so it will not be saved over";
            // The next save tries the move again; with this flag set it logs success as a warning,
            // not as a newly found error.
            fileMustBeMovedAside = true;
            break;
    }
    line += "; starting with an empty store";
    Log::Error(line);
    return false;
}

// There is no conversion between types: a key stored as a float or string gives the default here.
// The other two getters work the same way.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Store(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Store(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    // A key listed in changedKeys but absent from values is how SaveUnderLock recognises a
    // deletion. Without this line the merge would bring the key back from the file.
    changedKeys.emplace(key);
    Changed();
}

void Preferences::DeleteAll() {
    if (values.empty()) return;
    // Must run before the clear, which would lose the names. Keys that another copy has since
    // added to the file are not listed, so they survive the merge.
    for (const auto& entry : values) changedKeys.insert(entry.first);  // every key it saw
    values.clear();
    Changed();
}

void Preferences::Store(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end()) {
        // Writing the same value again leaves the store clean, so setters may be called each frame
        // without causing saves. A value of another type counts as different and replaces the old
        // one.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    changedKeys.emplace(key);
    Changed();
}

void Preferences::Changed() {
    dirty = true;
    // Gives every change its own number, which lets FlushIfDirty see whether anything changed
    // since a save failed.
    ++revision;
}

bool Preferences::Save() {
    // Reports success although nothing is written. dirty and changedKeys stay set, so the changes
    // go out with a save after the hold ends.
    if (writesHeld) return true;
    return SaveWaitingAtMost(kLockWait);
}

void Preferences::FlushIfDirty() {
    // A file left alone at load is not written this run (Load() said so in the log).
    if (!dirty || writesHeld || fileLeftAlone) return;
    if (lockBusy) {
        SaveWaitingAtMost(std::chrono::milliseconds(0));  // another try at each frame, no wait
        return;
    }
    // After a failure the same revision is not tried again, which would repeat the error line at
    // every call. The next change allows another try, and a direct Save() ignores this limit.
    if (failedRevision != revision) Save();
}

// Returns true when nothing is left to write. On false the values, changedKeys and dirty stay as
// they were, so a later call can repeat the whole save.
bool Preferences::SaveWaitingAtMost(std::chrono::milliseconds wait) {
    if (!dirty) return true;
    if (memoryOnly) {
        savedInMemory = values;
        changedKeys.clear();
        dirty = false;
        return true;
    }
    // Load() said in its one line that this run leaves the file alone; no save says it again.
    if (fileLeftAlone) {
        failedRevision = revision;
        return false;
    }
    std::string problem;
    if (file.empty()) {
        problem = "no file was given (no data folder?)";
    } else {
        // Held until the end of this block, so that reading, merging and writing form one step.
        // Otherwise two copies could read the same old file and the later write would drop the
        // other's changes.
        const FolderLock lock(file.parent_path(), wait);
        if (lock.GetState() == FolderLock::State::Busy) {
            // Only the first busy try is logged, since FlushIfDirty comes back at each frame while
            // lockBusy is set.
            if (!lockBusy)
                Log::Warning("system: another copy of the game is saving the preference file " +
                             file.string() +
                             "; this copy's changes stay in memory and are saved once it is done");
            lockBusy = true;
            return false;
        }
        // Without a lock (Unavailable) the save goes on: its write is still complete and its own.
        if (SaveUnderLock(problem)) {
            if (lock.GetState() == FolderLock::State::Unavailable && !savedWithoutLockLogged) {
                savedWithoutLockLogged = true;
                Log::Warning("system: saved the preference file " + file.string() +
                             " without locking its folder (" + lock.Problem() +
                             "); another copy of the game on it may write over this one's values");
            }
            // Cleared only after the write succeeded; clearing earlier would make the next merge
            // miss these keys.
            changedKeys.clear();
            dirty = false;
            lockBusy = false;
            failedRevision = ~0ull;
            return true;
        }
    }
    lockBusy = false;
    // Ties the failure to this state of the values. A busy lock returns earlier without setting
    // it, so waiting for the lock does not count as a failure.
    failedRevision = revision;
    Log::Error("system: cannot save the preference file " + file.string() + ": " + problem +
               "; the values stay in memory");
    return false;
}

// Chooses a base to merge onto, applies this store's changes and writes the result. The base is
// the file's current content when it decodes, or this store's own values when the file is missing
// or had to be moved aside. The caller should hold the folder lock where one is available.
bool Preferences::SaveUnderLock(std::string& problem) {
    // What the file holds now: another copy of the game may have saved since this one looked.
    ValueMap onto;
    std::string bytes;
    std::string readProblem;
    const ReadResult read = ReadWholeFile(file, calls, bytes, readProblem);
    std::optional<ValueMap> decoded;
    if (read == ReadResult::Ok) decoded = Decode(bytes, readProblem);
    // The file may hold good values that cannot be reached just now, so the save fails instead of
    // replacing them.
    if (read == ReadResult::Unreadable) {
        problem = "cannot read it again before writing (" + readProblem +
                  "), so nothing is written over it";
        return false;
    } else if (decoded) {
        onto = std::move(*decoded);
    } else if (read == ReadResult::Missing) {
        onto = values;  // gone since: it held what this store last had
    } else {
        fs::path movedTo;
        std::string moveProblem;
        switch (MoveAside(file, movedTo, moveProblem)) {
            case MoveResult::Moved:
                if (fileMustBeMovedAside)
                    Log::Warning("system: moved the unusable preference file " + file.string() +
                                 " aside to " + movedTo.string());
                else
                    Log::Error("system: the preference file " + file.string() +
                               " does not check out any more (" + readProblem +
                               "); moved it aside to " + movedTo.string() +
                               " and writing the values of this run");
                break;
            case MoveResult::Gone:
                break;
            case MoveResult::Failed:
                problem = "the unusable file there could not be moved aside (" + moveProblem + ")";
                return false;
        }
        fileMustBeMovedAside = false;
        // The values already include this run's changes, so applying changedKeys below alters
        // nothing in this case.
        onto = values;
    }

    ValueMap merged = std::move(onto);
    // Suppose the file holds a=1, b=2 and c=3, where c came from another copy, and this store set
    // a to 5 and deleted b. The result is a=5 and c=3. If both copies changed the same key, the
    // later save wins.
    for (const std::string& key : changedKeys) {
        auto mine = values.find(key);
        if (mine != values.end())
            merged.insert_or_assign(key, mine->second);
        else if (auto theirs = merged.find(key); theirs != merged.end())
            merged.erase(theirs);
    }
    const std::string encoded = Encode(merged);
    if (encoded.size() > kMaxFileBytes) {
        // Never write what the next start would refuse to read.
        problem = "the values take " + TooLarge(encoded.size());
        return false;
    }
    const AtomicWriteResult written =
        WriteFileAtomically(file, encoded, {.beforeRename = calls.beforeRename});
    if (!written.ok) {
        problem = written.problem;
        return false;
    }
    if (!written.warning.empty())
        Log::Warning("system: saved the preference file " + file.string() + ", but " +
                     written.warning);
    fileMustBeMovedAside = false;
    // Comes last so that a failed write leaves the store untouched. From here on the getters also
    // see what other copies had saved.
    values = std::move(merged);
    return true;
}

}  // namespace engine
