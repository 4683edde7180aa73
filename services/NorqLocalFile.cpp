#include "services/NorqLocalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace services {

bool NorqLocalFile::IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (name == "." || name == "..") return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::filesystem::path NorqLocalFile::PartialFile(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".part";
    return partial;
}

namespace {
bool Fail(const std::filesystem::path& file, const std::filesystem::path& partial,
          const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    engine::Log::Warning("Could not write " + file.string() + ": " + reason);
    return false;
}
}  // namespace

bool NorqLocalFile::WriteComplete(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path partial = PartialFile(file);
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(file, partial, std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return Fail(file, partial, reason);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return Fail(file, partial, reason);
    }
    if (::close(fd) != 0) return Fail(file, partial, std::strerror(errno));
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) return Fail(file, partial, error.message());
    return true;
}

}  // namespace services
