// Where a build finds its pictures, sounds and settings file. An installed or copied build keeps
// them beside its program, in <prefix>/share/breakfast/ for <prefix>/bin/breakfast (pictures/,
// sounds/ and breakfast.settings); a program run from the build tree finds none there and uses
// the folders the build baked in (BREAKFAST_ASSET_DIR, BREAKFAST_SOURCE_DIR/settings), which the
// browser build sets to its packaged /game folders. $BREAKFAST_SHARE_DIR, when set, names the
// folder to use instead of both. Nothing here fails: a folder that turns out empty shows up as
// the pictures' and sounds' own missing-file lines.
#pragma once

#include <filesystem>

namespace engine {

class InstallPaths {
  public:
    // The folder holding pictures/ and sounds/.
    static std::filesystem::path AssetFolder();
    // The settings file read when the command line names none.
    static std::filesystem::path SettingsFile();
    // The installed share folder of the running program when there is one (it holds the
    // settings file), else empty.
    static std::filesystem::path InstalledShareFolder();
};

}  // namespace engine
