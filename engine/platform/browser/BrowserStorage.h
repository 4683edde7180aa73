// The browser's persistent storage under the data folder: the folder is a mount of the
// browser's IndexedDB file system (IDBFS), read in once at start and written back whenever a
// file in it changed, so the preference store (unlocked items, the consent answer) and the
// cached promotion video survive a reload of the page.
//
// States: not mounted -> loading (Mount started) -> ready (the callback has run). Changes are
// found by a cheap look at the folder's files after each frame (names, sizes, change times and file
// numbers: a save writes a new file renamed over the old one); writing back is asynchronous in the
// browser and never blocks a frame; a change that comes while a write is under way is written once
// that one ends.
//
// Failures: a browser without IndexedDB (some private windows) or a failed load logs one warning
// and the game goes on with the folder in memory only; a failed write logs a warning and is
// tried again at the next change.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class BrowserStorage {
  public:
    // Mounts the folder (created with its parents) and reads what the browser kept of it; then
    // calls ready (true: loaded from the browser's storage; false: memory only).
    static void Mount(const std::filesystem::path& folder, std::function<void(bool)> ready);

    // Writes the folder back when one of its files changed since the last look.
    static void SyncIfChanged();
    // Writes the folder back now (the page is being hidden or closed).
    static void SyncNow();
    // Everything in the folder is in the browser's storage: mounted, no file changed since the
    // last write began, and no write under way or waiting. False when memory only.
    static bool IsSaved();

    // The folder's files as text: paths, sizes, change times; changes whenever a file does.
    static std::string Signature(const std::filesystem::path& folder);
};

}  // namespace engine
