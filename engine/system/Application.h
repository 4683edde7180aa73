// Application services: a quit request the frame loop reads, opening a link in the system's
// browser or store, the persistent data folder, and "running in the editor" (always false
// here). Whoever sets up the engine owns one and plugs it into the engine's services.
// OpenURL accepts only http, https and store links (market:, amzn:, itms-apps:) without spaces or
// control characters, and never one that could pass for an option ("-..."); anything else is
// refused with a warning. The default opener starts `xdg-open <url>` with an argument vector
// (no shell) and reaps finished openers without waiting on later calls; a failure to start it
// is a warning. Tests replace the opener to record links instead of starting programs.
// ShareFile hands a file the game made out of it: on the desktop it opens the file's folder with
// the same opener (`xdg-open <folder>`, the path an argument of its own, never a shell line); in
// the browser the file is downloaded. Only an absolute path is handed on; tests replace the sharer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Application {
  public:
    using Opener = std::function<void(const std::string& url)>;
    using Sharer = std::function<void(const std::string& file)>;

    Application() = default;
    ~Application();  // reaps openers that have finished, without waiting for the others
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Quit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }
    void CancelQuit() { quitRequested = false; }  // a fresh start (tests, a restarted loop)

    // True when the link was handed to the opener.
    bool OpenURL(std::string url);
    // Replaces the opener (an empty one restores the default); returns the previous one.
    Opener SetOpener(Opener value);
    // True when the file was handed on (an absolute path; nothing else is).
    bool ShareFile(const std::string& file);
    // Replaces the sharer (an empty one restores the default); returns the previous one.
    Sharer SetSharer(Sharer value);
    // Whether OpenURL would hand this link on; `reason` says why not.
    static bool IsOpenableURL(std::string_view url, std::string* reason = nullptr);

    void SetPersistentDataPath(std::string path) { persistentDataPath = std::move(path); }
    const std::string& PersistentDataPath() const { return persistentDataPath; }

    static bool IsEditor() { return false; }

  private:
    void StartSystemOpener(const std::string& url);
    void StartSystemSharer(const std::string& file);
    void ReapFinishedOpeners();

    bool quitRequested = false;
    Opener opener;
    Sharer sharer;
    std::string persistentDataPath;
    std::vector<int> openers;  // process ids started and not yet reaped
};

}  // namespace engine
