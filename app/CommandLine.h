// The game's command line. Every flag is optional; a bad flag is reported and the run stops
// with exit code 2 before anything starts.
//   --headless              no window, even with a display
//   --frames N              stop after N frames (exit 0)
//   --realtime              pace headless frames to the wall clock
//   --demo                  play the scripted demo session
//   --script FILE           scripted input
//   --data-dir DIR          the persistent data folder (preferences, caches)
//   --settings FILE         the settings file
//   --set KEY=VALUE         override one setting (repeatable)
//   --screenshot PATH       PNG of the last frame
//   --screenshot-every N DIR   PNG every N frames into DIR (N at least 1)
//   --screenshot-dir DIR    where the demo writes one PNG per screen
//   --consent yes|no        answer the consent question at start
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool realtime = false;
    bool demo = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::vector<std::string> settingOverrides;
    std::optional<std::string> screenshot;
    std::optional<long> screenshotEvery;
    std::optional<std::string> screenshotEveryDir;
    std::optional<std::string> screenshotDir;
    std::optional<bool> consent;
};

// Parses argv; on a bad flag returns nullopt and fills `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
const char* UsageText();

}  // namespace app
