/*
 * Finds the asset folder and the settings file by the same order of preference: the environment
 * override, the share folder beside the running program, then a path fixed at build time or a
 * relative one. An empty path from InstalledShareFolder tells the other two to use the fallback.
 * Nothing is cached, so each call looks again.
 */
#include "engine/base/InstallPaths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsName = "breakfast.settings";

fs::path ShareOverride() {
    const char* value = std::getenv("BREAKFAST_SHARE_DIR");
    // A variable set to the empty string counts as unset.
    return value && *value ? fs::path(value) : fs::path();
}

}  // namespace

fs::path InstallPaths::InstalledShareFolder() {
    // The override is taken as given, without looking for the settings file in it.
    if (fs::path chosen = ShareOverride(); !chosen.empty()) return chosen;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    // The first parent_path() drops the program's name, the second its folder:
    // /opt/x/bin/breakfast gives /opt/x/share/breakfast.
    const fs::path share = program.parent_path().parent_path() / "share" / "breakfast";
    return fs::is_regular_file(share / kSettingsName, ec) ? share : fs::path();
}

fs::path InstallPaths::AssetFolder() {
    if (fs::path share = InstalledShareFolder(); !share.empty()) return share;
#ifdef BREAKFAST_ASSET_DIR
    return fs::path(BREAKFAST_ASSET_DIR);
#else
    return fs::path("data");
#endif
}

fs::path InstallPaths::SettingsFile() {
    if (fs::path share = InstalledShareFolder(); !share.empty()) return share / kSettingsName;
#ifdef BREAKFAST_SOURCE_DIR
    return fs::path(BREAKFAST_SOURCE_DIR) / "settings" / kSettingsName;
#else
    return fs::path("settings") / kSettingsName;
#endif
}

}  // namespace engine
