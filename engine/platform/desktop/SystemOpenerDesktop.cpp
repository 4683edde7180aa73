// On the desktop the system's opener is xdg-open, started with an argument vector (no shell); a
// file handed out is shown by opening its folder.
#include <spawn.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/system/Application.h"

extern char** environ;

namespace engine {

namespace {
// Starts xdg-open with one argument; its process id, or -1 (one warning).
pid_t StartXdgOpen(std::string argument) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("system: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return -1;
    }
    return pid;
}
}  // namespace

void Application::StartSystemOpener(const std::string& url) {
    ReapFinishedOpeners();
    if (const pid_t pid = StartXdgOpen(url); pid > 0) openers.push_back(pid);
}

void Application::StartSystemSharer(const std::string& file) {
    ReapFinishedOpeners();
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (const pid_t pid = StartXdgOpen(folder); pid > 0) openers.push_back(pid);
}

}  // namespace engine
