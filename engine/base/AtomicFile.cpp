/*
 * Replaces a file's content by way of a temporary file, using POSIX calls. The bytes pass through
 * WriteAll, fsync, close and rename in that order, and a failure at one step skips the rename. The
 * outcome travels in the result: `problem` with `ok` false up to the rename, and at most a
 * `warning` from SyncFolder after it.
 */
#include "engine/base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

namespace fs = std::filesystem;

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

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& file, std::string_view bytes,
                                      const fs::path& tempGiven) {
    AtomicWriteResult result;
    fs::path temp = tempGiven;
    if (temp.empty()) {
        temp = file;
        // Appended to the whole name, so "a.txt" gives "a.txt.tmp" in the same folder; rename()
        // cannot cross file systems.
        temp += ".tmp";
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.problem = "cannot create " + temp.string() + ": " + ErrnoText(errno);
        return result;
    }
    bool ok = true;
    // The flush has to come before the rename, or a power loss could leave the target's name on
    // content that never reached the disk.
    if (!WriteAll(fd, bytes)) {
        result.problem = "cannot write " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    } else if (::fsync(fd) != 0 && errno != EINVAL) {
        result.problem = "cannot flush " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    // The descriptor is closed after a failure too, but the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        result.problem = "cannot close " + temp.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        result.problem = "cannot rename " + temp.string() + " over it: " + ErrnoText(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return result;
    }
    result.ok = true;
    fs::path folder = file.parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    SyncFolder(folder, result.warning);
    return result;
}

}  // namespace engine
