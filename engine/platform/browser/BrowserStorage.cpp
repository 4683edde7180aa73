/*
 * Keeps a folder in step with IndexedDB through Emscripten's IDBFS. Mount starts the load, and the
 * script answers through BreakfastStorageLoaded, which opens the gate for writes. After that
 * SyncIfChanged compares folder signatures and starts a write when they differ. The script side
 * runs one write at a time and reports failures back to C++.
 */
#include "engine/platform/browser/BrowserStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "engine/base/Log.h"

// The page's side: mounting IndexedDB's file system and writing it back, one write at a time.
// clang-format off
EM_JS(void, breakfast_storage_mount, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var report = function(ok, problem) {
        // The text lives on the C heap only for this call; the receiver must copy what it keeps.
        var text = allocateUTF8(problem || "");
        Module["_BreakfastStorageLoaded"](ok, text);
        _free(text);
    };
    try {
        if (typeof indexedDB === "undefined") throw new Error("no IndexedDB in this browser");
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        // This report runs inside the mount call itself, before Mount returns.
        report(0, String((e && e.message) || e));
        return;
    }
    Module["breakfastStorage"] = { busy: false, again: false };
    FS.syncfs(true, function(err) { report(err ? 0 : 1, err ? String(err) : ""); });
});

EM_JS(void, breakfast_storage_write, (void), {
    var storage = Module["breakfastStorage"];
    if (!storage) return;
    if (storage.busy) { storage.again = true; return; }
    var write = function() {
        storage.busy = true;
        FS.syncfs(false, function(err) {
            storage.busy = false;
            if (err) {
                var text = allocateUTF8(String(err));
                Module["_BreakfastStorageWriteFailed"](text);
                _free(text);
            }
            // Cleared before the new write starts, so that requests arriving during it are noted
            // afresh.
            if (storage.again) { storage.again = false; write(); }
        });
    };
    write();
});

EM_JS(int, breakfast_storage_writing, (void), {
    var storage = Module["breakfastStorage"];
    return storage && (storage.busy || storage.again) ? 1 : 0;
});
// clang-format on

namespace engine {

namespace {

struct StorageState {
    std::filesystem::path folder;
    std::function<void(bool)> ready;
    std::string lastSignature;
    bool mounted = false;
};

StorageState& State() {
    static StorageState state;
    return state;
}

}  // namespace

}  // namespace engine

// Called from the page's script when the first load from IndexedDB has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastStorageLoaded(int ok, const char* problem) {
    engine::StorageState& state = engine::State();
    if (!ok)
        engine::Log::Warning(std::string("system: browser storage cannot read the saved data (") +
                             problem + "); this session's data stays in memory");
    state.mounted = ok != 0;
    // The loaded files become the baseline and do not count as changes. It is taken before the
    // callback, so files the callback writes do.
    state.lastSignature = engine::BrowserStorage::Signature(state.folder);
    // Emptied before the call, so the callback runs once and may itself set a new one.
    if (state.ready) std::exchange(state.ready, nullptr)(ok != 0);
}

// Called from the page's script when a write-back failed.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastStorageWriteFailed(const char* problem) {
    engine::Log::Warning(std::string("system: browser storage failed to save the data folder (") +
                         problem + ")");
    engine::State().lastSignature.clear();  // try again at the next look
}

namespace engine {

void BrowserStorage::Mount(const std::filesystem::path& folder, std::function<void(bool)> ready) {
    StorageState& state = State();
    state.folder = folder;
    state.ready = std::move(ready);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Comes last: a failed mount calls back at once and needs the folder and callback already
    // stored.
    breakfast_storage_mount(folder.c_str());
}

void BrowserStorage::SyncIfChanged() {
    StorageState& state = State();
    if (!state.mounted) return;
    std::string now = Signature(state.folder);
    if (now == state.lastSignature) return;
    // Stored before the write begins, so a file changed while it runs differs at the next look.
    state.lastSignature = std::move(now);
    SyncNow();
}

void BrowserStorage::SyncNow() {
    if (State().mounted) breakfast_storage_write();
}

bool BrowserStorage::IsSaved() {
    const StorageState& state = State();
    return state.mounted && !breakfast_storage_writing() &&
           Signature(state.folder) == state.lastSignature;
}

// One line per regular file; a listing error ends the text early.
std::string BrowserStorage::Signature(const std::filesystem::path& folder) {
    std::string text;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        if (::stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Times are in whole seconds, so a same-sized save within one second shows only in the
        // file number, say 7 becoming 9.
        text += it->path().string() + ' ' + std::to_string(info.st_size) + ' ' +
                std::to_string(info.st_mtime) + ' ' + std::to_string(info.st_ino) + '\n';
    }
    return text;
}

}  // namespace engine
