// The browser's persistent storage under the data folder: the folder is a mount of the
// browser's IndexedDB file system (IDBFS), read in once at start and written back whenever a
// file in it changed, so the preference store (unlocked items, the consent answer) and the
// cached promotion video survive a reload of the page.
//
// Tabs. Every tab of the site has its own copy of the folder in memory and shares one IndexedDB,
// so a tab never writes what it did not change:
//  - The preference file is saved on its own, under a lock that all tabs of the site take (the
//    Web Locks API): the store's writes are held (Preferences::SetWritesHeld), and a save reads
//    the file IndexedDB holds now into this tab's copy, lets the store write over it (the store
//    applies only the keys it changed), stores the result in IndexedDB and then lets the lock go.
//    So two tabs saving different keys in turn both keep theirs. A save is asynchronous: it
//    starts after the frame in which the store became dirty, or at once when the page is hidden,
//    and a change made while one is under way is saved by the next.
//  - The other files are written back one by one: only those this tab changed since it read or
//    wrote them last, and only those it removed are removed, so one tab never drops or rewinds a
//    file another tab saved.
//
// States: not mounted -> loading (Mount started) -> ready (the callback has run). Changes are
// found by a cheap look at the folder's files after each frame (names, sizes, change times and file
// numbers: a save writes a new file renamed over the old one); writing back is asynchronous in the
// browser and never blocks a frame; a change that comes while a write is under way is written once
// that one ends.
//
// Failures: a browser without IndexedDB (some private windows) or a failed load logs one warning
// and the game goes on with the folder in memory only (the store then writes at once, as on the
// desktop). A browser without Web Locks (a page over plain http from another machine) says so in
// one information line and saves the preference file the same way without the lock. A failed read
// of the stored preference file logs a warning and saves over this tab's copy; a failed write (a
// full or refusing storage) logs one warning until a write goes through again and is tried again
// a little later; the files stay in memory meanwhile.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Preferences;

class BrowserStorage {
  public:
    // Mounts the folder (created with its parents) and reads what the browser kept of it; then
    // calls ready (true: loaded from the browser's storage; false: memory only).
    static void Mount(const std::filesystem::path& folder, std::function<void(bool)> ready);

    // Takes over the saves of the store whose file is in the folder (after Mount's callback):
    // when the folder is in the browser's storage its writes are held and made as above.
    static void KeepPreferences(Preferences& store);

    // After a frame: saves the store when it is dirty, and writes the other files back when
    // one of them changed since the last look.
    static void SyncIfChanged();
    // Saves the store and writes the folder back now (the page is being hidden or closed).
    static void SyncNow();
    // Everything in the folder is in the browser's storage: mounted, the store clean and its
    // file stored, no file changed since the last write began, and no write under way or
    // waiting. False when memory only.
    static bool IsSaved();

    // The folder's files as text: paths, sizes, change times; changes whenever a file does.
    static std::string Signature(const std::filesystem::path& folder);
};

}  // namespace engine
