#include "engine/platform/browser/BrowserStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/system/Preferences.h"

// The page's side: mounting IndexedDB's file system, writing the folder back and saving the
// preference file, on IDBFS's own entry functions. `known` maps each path of the folder to the
// change time it had when this tab last read it from IndexedDB or wrote it there.
// clang-format off
EM_JS(void, breakfast_storage_mount, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var hasLocks = typeof navigator !== "undefined" && !!(navigator.locks && navigator.locks.request);
    var report = function(ok, problem) {
        var text = allocateUTF8(problem || "");
        Module["_BreakfastStorageLoaded"](ok, text, hasLocks ? 1 : 0);
        _free(text);
    };
    var mount;
    try {
        if (typeof indexedDB === "undefined") throw new Error("no IndexedDB in this browser");
        mount = FS.mount(IDBFS, {}, folder).mount;
    } catch (e) {
        report(0, String((e && e.message) || e));
        return;
    }
    var storage = { mount: mount, known: {}, busy: false, again: false, hasLocks: hasLocks };
    Module["breakfastStorage"] = storage;
    IDBFS.getRemoteSet(mount, function(err, remote) {
        if (err) return report(0, String(err));
        IDBFS.getLocalSet(mount, function(err, local) {
            if (err) return report(0, String(err));
            IDBFS.reconcile(remote, local, function(err) {
                if (err) return report(0, String(err));
                Object.keys(remote.entries).forEach(function(path) {
                    storage.known[path] = remote.entries[path]["timestamp"].getTime();
                });
                report(1, "");
            });
        });
    });
});

// Writes back the files (and folders) this tab changed or removed since it last read or wrote
// them; `skipText` is the preference file, which is saved on its own.
EM_JS(void, breakfast_storage_write, (const char* skipText), {
    var storage = Module["breakfastStorage"];
    if (!storage) return;
    if (storage.busy) { storage.again = true; return; }
    var skip = UTF8ToString(skipText);
    var write = function() {
        storage.busy = true;
        var finish = function(err) {
            storage.busy = false;
            if (err) {
                var text = allocateUTF8(String(err));
                Module["_BreakfastStorageWriteFailed"](text);
                _free(text);
            } else {
                Module["_BreakfastStorageWritten"]();
            }
            if (storage.again) { storage.again = false; write(); }
        };
        IDBFS.getDB(storage.mount.mountpoint, function(err, db) {
            if (err) return finish(err);
            IDBFS.getLocalSet(storage.mount, function(err, local) {
                if (err) return finish(err);
                var put = [], gone = [];
                Object.keys(local.entries).forEach(function(path) {
                    var time = local.entries[path]["timestamp"].getTime();
                    if (path !== skip && storage.known[path] !== time) put.push([path, time]);
                });
                Object.keys(storage.known).forEach(function(path) {
                    if (path !== skip && !local.entries[path]) gone.push(path);
                });
                if (!put.length && !gone.length) return finish(null);
                var failed = null;
                var note = function(err) { if (err && !failed) failed = err; };
                try {
                    var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
                    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
                    transaction.oncomplete = function() {
                        if (!failed) {
                            put.forEach(function(item) { storage.known[item[0]] = item[1]; });
                            gone.forEach(function(path) { delete storage.known[path]; });
                        }
                        finish(failed);
                    };
                    transaction.onabort = function() { finish(transaction.error || failed || "aborted"); };
                    // folders before the files in them, and files removed before their folders
                    put.sort().forEach(function(item) {
                        IDBFS.loadLocalEntry(item[0], function(err, entry) {
                            if (err) return note(err);
                            IDBFS.storeRemoteEntry(store, item[0], entry, note);
                        });
                    });
                    gone.sort().reverse().forEach(function(path) { IDBFS.removeRemoteEntry(store, path, note); });
                } catch (e) {
                    finish(e);
                }
            });
        });
    };
    write();
});

EM_JS(int, breakfast_storage_writing, (void), {
    var storage = Module["breakfastStorage"];
    return storage && (storage.busy || storage.again) ? 1 : 0;
});

// One save of the preference file, under the site's lock where the browser has Web Locks: the
// file IndexedDB holds now is put in this tab's copy (unless `fetch` is 0: this tab's copy holds
// a save that did not reach IndexedDB), the game's store writes over it
// (_BreakfastPreferencesWrite), and the result is stored before the lock is let go
// (_BreakfastPreferencesStored). The lock is held 10 s at most, whatever IndexedDB does.
EM_JS(void, breakfast_preferences_save, (const char* pathText, int fetch), {
    var storage = Module["breakfastStorage"];
    var path = UTF8ToString(pathText);
    var call = function(name, first, problem) {
        var text = allocateUTF8(problem ? String((problem && problem.message) || problem) : "");
        if (first === null) Module[name](text); else Module[name](first, text);
        _free(text);
    };
    var ended = false;
    var end = function(err) {
        if (ended) return;
        ended = true;
        call("_BreakfastPreferencesStored", err ? 0 : 1, err);
    };
    var save = function() {
        return new Promise(function(release) {
            var timer = setTimeout(function() { end("no answer from IndexedDB in 10 s"); release(); }, 10000);
            var done = function(err) { clearTimeout(timer); end(err); release(); };
            var writeAndStore = function(db, readProblem) {
                if (ended) return;  // given up on: the store stays dirty for the next save
                call("_BreakfastPreferencesWrite", null, readProblem);
                IDBFS.loadLocalEntry(path, function(err, entry) {
                    if (err) return done(null);  // no file: nothing was ever written
                    var failed = null;
                    try {
                        var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
                        IDBFS.storeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, entry,
                                               function(err) { if (err) failed = err; });
                        transaction.oncomplete = function() {
                            if (!failed) storage.known[path] = entry["timestamp"].getTime();
                            done(failed);
                        };
                        transaction.onabort = function() { done(transaction.error || failed || "aborted"); };
                    } catch (e) {
                        done(e);
                    }
                });
            };
            IDBFS.getDB(storage.mount.mountpoint, function(err, db) {
                if (err) return done(err);
                if (!fetch) return writeAndStore(db, "");
                try {
                    var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readonly");
                    IDBFS.loadRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), path, function(err, entry) {
                        if (err || !entry) return writeAndStore(db, err);  // none stored yet: this tab's copy stands
                        IDBFS.storeLocalEntry(path, entry, function(err) { writeAndStore(db, err); });
                    });
                } catch (e) {
                    writeAndStore(db, e);
                }
            });
        });
    };
    if (!storage.hasLocks) {
        save();
        return;
    }
    var granted = false;
    navigator.locks.request("breakfast-storage " + path, function() { granted = true; return save(); })
        .catch(function(e) { if (!granted) save(); else end(e); });
});
// clang-format on

namespace engine {

namespace {

// A failed save is tried again after this long (at once when the page is hidden).
constexpr double kRetryMs = 2000;

struct StorageState {
    std::filesystem::path folder;
    std::function<void(bool)> ready;
    std::string lastSignature;
    bool mounted = false;
    Preferences* store = nullptr;
    bool saving = false;             // a preference save is under way
    bool saveAgain = false;          // the page asked for one while it was
    bool wroteThisSave = false;      // the store wrote its changes in the save under way
    bool copyNotStored = false;      // this tab's copy of the file holds a save IndexedDB lacks
    bool warnedSaveFailed = false;   // one warning until a save works again
    bool warnedWriteFailed = false;  // the same for the other files
    double writeRetryAtMs = 0;       // a failed write-back waits until then
    double retryAtMs = 0;
};

StorageState& State() {
    static StorageState state;
    return state;
}

// Starts a save of the store's file when it has something to save; `now`: the page is being
// hidden, no waiting after a failure.
void StartPreferencesSave(bool now) {
    StorageState& state = State();
    if (!state.mounted || !state.store) return;
    if (state.saving) {
        state.saveAgain = state.saveAgain || now;
        return;
    }
    if (!state.store->IsDirty() && !state.copyNotStored) return;
    if (!now && emscripten_get_now() < state.retryAtMs) return;
    state.saving = true;
    state.wroteThisSave = false;
    breakfast_preferences_save(state.store->File().c_str(), state.copyNotStored ? 0 : 1);
}

}  // namespace

}  // namespace engine

// Called from the page's script when the first load from IndexedDB has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastStorageLoaded(int ok, const char* problem,
                                                            int hasLocks) {
    engine::StorageState& state = engine::State();
    if (!ok)
        engine::Log::Warning(std::string("system: browser storage cannot read the saved data (") +
                             problem + "); this session's data stays in memory");
    else if (!hasLocks)  // a page over plain http from another machine, a way to play: no warning
        engine::Log::Info(
            "system: this browser has no lock shared by the site's tabs (Web Locks); the "
            "preference file is saved without one, so two tabs saving at one moment may lose a "
            "change");
    state.mounted = ok != 0;
    state.lastSignature = engine::BrowserStorage::Signature(state.folder);
    if (state.ready) std::exchange(state.ready, nullptr)(ok != 0);
}

// Called from the page's script when a write-back failed.
// A refused write (the site's storage full, say) says so once until a write goes through again,
// and is tried again a little later, not at every frame; the game goes on with the files in memory.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastStorageWriteFailed(const char* problem) {
    engine::StorageState& state = engine::State();
    if (!std::exchange(state.warnedWriteFailed, true))
        engine::Log::Warning(
            std::string("system: browser storage failed to save the data folder (") + problem +
            "); trying again");
    state.lastSignature.clear();  // try again at a later look
    state.writeRetryAtMs = emscripten_get_now() + engine::kRetryMs;
}

// Called from the page's script when a write-back has ended well.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastStorageWritten() {
    engine::State().warnedWriteFailed = false;
}

// Called from the page's script inside a preference save, once this tab's copy of the file is
// what IndexedDB holds (or, with a problem, could not be brought up to date).
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastPreferencesWrite(const char* problem) {
    engine::StorageState& state = engine::State();
    engine::Preferences* store = state.store;
    if (!store) return;
    if (*problem)
        engine::Log::Warning(
            std::string("system: browser storage cannot read the stored preference file (") +
            problem + "); this tab's copy is saved over it");
    const bool dirty = store->IsDirty();
    store->SetWritesHeld(false);
    store->FlushIfDirty();
    store->SetWritesHeld(true);
    state.wroteThisSave = dirty && !store->IsDirty();
    if (store->IsDirty()) state.retryAtMs = emscripten_get_now() + engine::kRetryMs;
}

// Called from the page's script when a preference save has ended and the lock is let go.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastPreferencesStored(int ok, const char* problem) {
    engine::StorageState& state = engine::State();
    state.saving = false;
    if (ok) {
        state.copyNotStored = false;
        state.warnedSaveFailed = false;
    } else {
        // What the store wrote is only in this tab's copy now: the next save stores that copy
        // as it is, with whatever changed since written over it.
        state.copyNotStored = state.copyNotStored || state.wroteThisSave;
        state.retryAtMs = emscripten_get_now() + engine::kRetryMs;
        if (!std::exchange(state.warnedSaveFailed, true))
            engine::Log::Warning(
                std::string("system: browser storage failed to store the preference file (") +
                problem + "); trying again");
    }
    if (std::exchange(state.saveAgain, false)) engine::StartPreferencesSave(true);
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

void BrowserStorage::KeepPreferences(Preferences& store) {
    StorageState& state = State();
    if (!state.mounted) return;  // memory only: the store writes its copy at once
    state.store = &store;
    store.SetWritesHeld(true);
}

void BrowserStorage::SyncIfChanged() {
    StorageState& state = State();
    if (!state.mounted) return;
    StartPreferencesSave(false);
    if (emscripten_get_now() < state.writeRetryAtMs) return;
    std::string now = Signature(state.folder);
    if (now == state.lastSignature) return;
    state.lastSignature = std::move(now);
    breakfast_storage_write(state.store ? state.store->File().c_str() : "");
}

void BrowserStorage::SyncNow() {
    StorageState& state = State();
    if (!state.mounted) return;
    StartPreferencesSave(true);
    breakfast_storage_write(state.store ? state.store->File().c_str() : "");
}

bool BrowserStorage::IsSaved() {
    const StorageState& state = State();
    const bool storeSaved =
        !state.store || (!state.store->IsDirty() && !state.saving && !state.copyNotStored);
    return state.mounted && storeSaved && !breakfast_storage_writing() &&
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
