/*
 * Opens the path once and does every check and read on that descriptor, ending with either `bytes`
 * or a `problem`. Once the open has succeeded, all outcomes run down to the single close at the
 * end, so a new branch must not return early.
 */
#include "engine/base/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// A regular file would also get "something else", so test S_ISREG first, as ReadSmallFile does.
const char* FileKindName(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

namespace {
std::string TooLarge(uint64_t size, uint64_t maxBytes) {
    return "it is too large (" + std::to_string(size) + " bytes, more than " +
           std::to_string(maxBytes) + ")";
}
}  // namespace

SmallFileRead ReadSmallFile(const std::filesystem::path& path, uint64_t maxBytes) {
    SmallFileRead result;
    // O_NOCTTY keeps a terminal at this path from becoming the process's controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.problem = errno == ENOENT
                             ? std::string("it is missing")
                             : "it cannot be opened: " + std::string(std::strerror(errno));
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.problem = "it cannot be read: " + std::string(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result.problem = std::string("it is ") + FileKindName(st.st_mode) + ", not a regular file";
    } else if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.problem = TooLarge(static_cast<uint64_t>(st.st_size), maxBytes);
    } else {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[64 * 1024];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data arrived; that is no failure, so it is
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = "it cannot be read: " + std::string(std::strerror(errno));
                break;
            }
            if (n == 0) {
                // Set only at the end of the file, so a read that fails halfway never hands out
                // partial text.
                result.bytes = std::move(bytes);
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
            // Checked after each append, so memory use exceeds `maxBytes` by at most one 64 KiB
            // buffer of content.
            if (bytes.size() > maxBytes) {  // it grew while being read
                result.problem = TooLarge(bytes.size(), maxBytes);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace engine
