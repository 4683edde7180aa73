#include "engine/base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/base/ParseNumber.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A write that finds this many names taken in a row gives up (each one is a file or link that
// someone else put there).
constexpr int kNameAttempts = 100;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// write() may take fewer bytes than asked, so the loop advances by what was taken: of 10 bytes
// with 4 taken, 6 are left for the next call. Empty input succeeds without a call. On false, errno
// holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message; going on
            // instead could loop forever.
            errno = EIO;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes the folder so that the rename itself reaches the disk. False only on a real failure
// (a folder that cannot be flushed at all, EINVAL, is accepted).
bool SyncFolder(const fs::path& folder, std::string& problem) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) problem = "cannot flush folder " + folder.string() + ": " + ErrnoText(errno);
    ::close(fd);
    return ok;
}

// Counts the writes of this process, so that each one has a name of its own.
std::atomic<uint64_t> writeCount{0};

// Creates the write's own temporary file beside `file`; its descriptor, or -1 with `problem`.
int CreateTemporary(const fs::path& file, std::string_view suffix, fs::path& temp,
                    std::string& problem) {
    const std::string prefix = file.string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp = prefix + std::to_string(++writeCount) + std::string(suffix);
        int fd = ::open(temp.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno == EEXIST || errno == EINTR) continue;  // taken (a leftover or a plant): next
        problem = "cannot create " + temp.string() + ": " + ErrnoText(errno);
        return -1;
    }
    problem = "cannot create a temporary file beside it: the " + std::to_string(kNameAttempts) +
              " names tried up to " + temp.string() + " were all taken";
    return -1;
}

// The process id in a temporary file's name, when the name has the pattern.
std::optional<pid_t> WriterOf(const fs::path& file, std::string_view name,
                              std::string_view suffix) {
    const std::string target = file.filename().string();
    if (name.size() <= target.size() + 1 + suffix.size() || !name.starts_with(target) ||
        name[target.size()] != '.' || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view middle =
        name.substr(target.size() + 1, name.size() - target.size() - 1 - suffix.size());
    const size_t dash = middle.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = middle.substr(0, dash), count = middle.substr(dash + 1);
    auto digitsOnly = [](std::string_view text) {
        return !text.empty() && text.size() <= 20 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digitsOnly(pid) || !digitsOnly(count)) return std::nullopt;
    const std::optional<pid_t> writer = ParseNumber<pid_t>(pid);
    if (!writer || *writer <= 0) return std::nullopt;
    return writer;
}

bool WriterIsGone(pid_t writer) {
    if (writer == ::getpid()) return true;  // the caller writes this target: not now
    return ::kill(writer, 0) != 0 && errno == ESRCH;
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& file, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
    AtomicWriteResult result;
    fs::path temp;
    int fd = CreateTemporary(file, options.suffix, temp, result.problem);
    if (fd < 0) return result;
    bool ok = true;
    if (!WriteAll(fd, bytes)) {
        result.problem = "cannot write " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    } else if (::fsync(fd) != 0 && errno != EINVAL) {
        result.problem = "cannot flush " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        result.problem = "cannot close " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    if (ok && options.beforeRename) options.beforeRename(temp.c_str());
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        result.problem = "cannot rename " + temp.string() + " over it: " + ErrnoText(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(
            temp.c_str());  // the write's own file (a link put in its place goes, not its target)
        return result;
    }
    result.ok = true;
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    SyncFolder(folder, result.warning);
    return result;
}

bool IsTemporaryFileName(const fs::path& file, std::string_view name, std::string_view suffix) {
    return WriterOf(file, name, suffix).has_value();
}

size_t RemoveLeftTemporaries(const fs::path& file, std::string_view suffix) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return 0;
    }
    size_t removed = 0;
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> writer = WriterOf(file, entry->d_name, suffix);
        if (!writer) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != me || !WriterIsGone(*writer)) continue;
        // Swapped for a link since the look: unlinkat removes the link, never what it names.
        if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace engine
