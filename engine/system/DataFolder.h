// The persistent data folder: where the preference file and the cached promotion video live.
//
// Chosen in this order: the folder given on the command line; the environment variable
// BREAKFAST_DATA_DIR when set and not empty; $XDG_DATA_HOME/breakfast when XDG_DATA_HOME is an
// absolute path; $HOME/.local/share/breakfast. A relative choice is made absolute against the
// working directory at the time of the call. The folder is created with its parents when
// missing.
//
// Failure: when no folder can be chosen (no HOME) or the chosen one cannot be created or is not
// a folder, one error line names it and Resolve returns nullopt. It does not fall back to
// another place, since data written somewhere else than asked for would be lost to the player;
// the caller runs with an in-memory store instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    static constexpr std::string_view EnvironmentVariable = "BREAKFAST_DATA_DIR";
    static constexpr std::string_view FolderName = "breakfast";
    static constexpr std::string_view PreferencesFileName = "prefs.dat";

    static std::optional<std::filesystem::path> Resolve(
        std::optional<std::filesystem::path> commandLineOverride);

    // The preference file inside a data folder.
    static std::filesystem::path PreferencesFile(const std::filesystem::path& folder) {
        return folder / PreferencesFileName;
    }
};

}  // namespace engine
