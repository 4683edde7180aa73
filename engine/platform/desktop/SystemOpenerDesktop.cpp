// On the desktop the system's opener is xdg-open, started with an argument vector (no shell).
#include <spawn.h>

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/system/Application.h"

extern char** environ;

namespace engine {

void Application::StartSystemOpener(const std::string& url) {
    ReapFinishedOpeners();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("system: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return;
    }
    openers.push_back(pid);
}

}  // namespace engine
