/*
 * Picks the folder for data that outlives a run, tidies its path and makes sure it exists. The
 * sources are tried in a fixed order and the first usable one settles the choice: if that folder
 * then cannot be created, the later sources are not tried. The name of the source is kept for the
 * error line.
 */
#include "engine/system/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> NonEmptyEnvironment(std::string_view name) {
    // getenv needs a terminating zero, which a string_view does not promise, hence the
    // std::string.
    const char* value = std::getenv(std::string(name).c_str());
    // An empty variable counts as unset, so the next source gets its turn.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<fs::path> DataFolder::Resolve(std::optional<fs::path> commandLineOverride) {
    fs::path folder;
    std::string source;
    if (commandLineOverride && !commandLineOverride->empty()) {
        folder = *commandLineOverride;
        source = "the command line";
    } else if (auto env = NonEmptyEnvironment(EnvironmentVariable)) {
        folder = *env;
        source = std::string(EnvironmentVariable);
    } else if (auto xdg = NonEmptyEnvironment("XDG_DATA_HOME");
               xdg && fs::path(*xdg).is_absolute()) {
        folder = fs::path(*xdg) / FolderName;
        source = "XDG_DATA_HOME";
    } else if (auto home = NonEmptyEnvironment("HOME")) {
        folder = fs::path(*home) / ".local" / "share" / FolderName;
        source = "HOME";
    } else {
        Log::Error(
            "system: no data folder can be chosen (no command-line folder, BREAKFAST_DATA_DIR, "
            "XDG_DATA_HOME or HOME); nothing will be kept after this run");
        return std::nullopt;
    }

    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    // If the path cannot be made absolute, the folder is used as given.
    if (!ec) folder = absolute.lexically_normal();
    // A trailing slash leaves an empty last part: "/data/game/" becomes "/data/game". The root "/"
    // is its own parent and stays as it is.
    if (folder.has_parent_path() && folder.filename().empty()) folder = folder.parent_path();

    ec.clear();
    fs::create_directories(folder, ec);
    std::error_code statError;
    // Looks at the folder itself as well, so success is reported only for something that is a
    // directory now.
    if (ec || !fs::is_directory(folder, statError)) {
        std::string reason = ec ? ec.message() : "it is not a folder";
        Log::Error("system: cannot use the data folder " + folder.string() + " (from " + source +
                   "): " + reason + "; nothing will be kept after this run");
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
