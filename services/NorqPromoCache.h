// Upkeep of the promotion cache ("<data folder>/promo-cache", NorqLocalFile.h): once a
// configuration document has said which promotion this run shows, the cache keeps only the one
// video that promotion plays and lets go of everything else it holds, so a video the server no
// longer names, or a download cut off before it was complete, does not stay on the device for
// good (each may be up to the video download limit).
//
// KeepOnly removes every entry of the cache's own naming in the folder but `keep`: a cache file
// name (a video) or a partial file's name (a cache file name with the partial suffix, with or
// without a tag of its own after it). It removes only regular files owned by this user, directly
// in the folder: the folder is opened without following a link, each entry is looked at without
// following one and removed by name within that folder, so a link planted there (at the folder
// or at an entry) never makes it remove anything elsewhere; links, folders and other names stay.
// A folder that is missing or not a plain folder is left as it is (nothing removed). Then the
// folder itself goes when it is empty. Failures to remove one entry are logged once for the call;
// the call never fails.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace services {

class NorqPromoCache {
  public:
    // The name of a partial file of the cache (a download on its way to its cache file name).
    static bool IsPartialFileName(std::string_view name);
    // Removes what the cache holds but `keep` (empty: keeps nothing); the number removed.
    static size_t KeepOnly(const std::filesystem::path& cacheFolder, std::string_view keep);
};

}  // namespace services
