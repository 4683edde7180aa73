/*
 * Sweeps a folder down to one named file and reports how many others went. KeepOnly holds one
 * folder descriptor throughout: EntryNames lists through a duplicate of it, and each entry is
 * checked and unlinked relative to it, so swapping the path mid-sweep does not redirect those
 * steps. Names are judged first, then the file behind the name. No state outlives a call.
 */
#include "services/NorqPromoCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "services/NorqLocalFile.h"

namespace services {

namespace {
// The names in the open folder, "." and ".." left out; the folder descriptor stays open.
std::vector<std::string> EntryNames(int folder) {
    std::vector<std::string> names;
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // the caller's stays usable.
    const int listing = ::dup(folder);
    if (listing < 0) return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}
}  // namespace

bool NorqPromoCache::IsPartialFileName(std::string_view name) {
    // Splits at the last suffix, so the tag is whatever follows it; with nothing after it, the tag
    // is empty and accepted.
    const size_t suffix = name.rfind(NorqLocalFile::kPartialSuffix);
    if (suffix == std::string_view::npos) return false;
    const std::string_view tag = name.substr(suffix + NorqLocalFile::kPartialSuffix.size());
    return NorqLocalFile::IsCacheFileName(name.substr(0, suffix)) &&
           (tag.empty() || NorqLocalFile::IsPlainFileName(tag));
}

size_t NorqPromoCache::KeepOnly(const std::filesystem::path& cacheFolder, std::string_view keep) {
    const int folder = ::open(cacheFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return 0;  // missing, a link or no folder: nothing of the cache's to remove
    size_t removed = 0;
    std::string failure;
    // The names are collected before the first removal, so unlinking never disturbs a directory
    // read in progress.
    for (const std::string& name : EntryNames(folder)) {
        if (name == keep) continue;
        if (!NorqLocalFile::IsCacheFileName(name) && !IsPartialFileName(name)) continue;
        struct stat st {};
        // An entry that vanished since the listing is skipped and not reported as a failure.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::unlinkat(folder, name.c_str(), 0) == 0) {
            ++removed;
        } else if (failure.empty()) {
            failure = engine::LogText::OneLine(name) + ": " + std::strerror(errno);
        }
    }
    ::close(folder);
    ::rmdir(cacheFolder.c_str());  // only when empty; never through a link
    if (removed > 0)
        engine::Log::Info("services: the promotion cache let go of " + std::to_string(removed) +
                          " file(s) the configuration no longer names");
    if (!failure.empty())
        engine::Log::Warning(
            "services: the promotion cache could not remove every file it no "
            "longer needs (" +
            failure + ")");
    return removed;
}

}  // namespace services
