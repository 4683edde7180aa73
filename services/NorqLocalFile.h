// The promotion's local files: the cache folder they live in, which names the server may give
// for a file, and writing a downloaded file so that only a complete download ever appears under
// its name.
//
// Every promotion download lives in "<data folder>/promo-cache", a folder of the cache's own, so
// no name the server sends can name, replace or remove the preference file or anything else the
// game keeps in the data folder. CacheFolder creates the folder when missing; a link, a file or
// anything else but a plain folder in its place is refused with one warning (nothing is cached
// that run). Remove deletes only a regular file (not a link) directly inside that folder, and
// RemoveFolderIfEmpty the folder itself once it holds nothing, so a run that kept no video
// leaves the data folder as it found it.
//
// A plain file name has no path separator ('/' or '\'), holds no control character, is 1 to 128
// bytes long and is not made of dots and blanks alone ("." and "..", and what a server that trims
// trailing dots and blanks would read as them). The same holds for every form the name takes
// when its percent escapes are decoded, once or more, so a server that decodes a path twice
// cannot read "%2e%2e" as "..". Anything else could reach outside its folder on the device or
// on the server and is refused by the caller before any request is made. A cache file name is a
// plain file name that does not end in ".part", the suffix of the cache's temporary files.
//
// WriteComplete writes through the engine's atomic writer (flushed, renamed over the file, folder
// flushed) with a temporary file of the write's own beside the file,
// "<file>.<process id>-<count>.part", created new and never through a link, so a link planted in
// the cache at any such name is neither followed nor removed, and the file itself ends up a
// regular file whatever was at its name. Before writing it removes the partial files of that name
// that killed writes left (regular files of this user whose process is gone). On any failure its
// partial file is removed, the old file (if any) is left as it was, one warning names the file
// and the call returns false.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace services {

class NorqLocalFile {
  public:
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr std::string_view kCacheFolderName = "promo-cache";
    static constexpr std::string_view kPartialSuffix = ".part";

    static bool IsPlainFileName(std::string_view name);
    static bool IsCacheFileName(std::string_view name);

    // "<dataFolder>/promo-cache", made when missing; nothing (one warning) when it cannot be.
    static std::optional<std::filesystem::path> CacheFolder(
        const std::filesystem::path& dataFolder);
    // A regular file (not a link, not a folder) is at `file`.
    static bool IsKeptFile(const std::filesystem::path& file);
    // Removes `file` when it is a regular file directly inside `cacheFolder`; false otherwise.
    static bool Remove(const std::filesystem::path& cacheFolder, const std::filesystem::path& file);
    static void RemoveFolderIfEmpty(const std::filesystem::path& cacheFolder);

    static bool WriteComplete(const std::filesystem::path& file, std::string_view bytes);
};

}  // namespace services
