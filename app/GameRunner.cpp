#include "app/GameRunner.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"

namespace app {

namespace {
constexpr double kFixedDelta = 1.0 / 60.0;

engine::Settings LoadSettings(const CommandLine& line) {
    engine::Settings settings;
    settings.LoadFile(line.settingsFile ? std::filesystem::path(*line.settingsFile)
                                        : engine::Settings::DefaultFile());
    for (const std::string& overrideText : line.settingOverrides) settings.ApplyOverride(overrideText);
    return settings;
}
}  // namespace

int RunGame(const CommandLine& line) {
    engine::Settings settings = LoadSettings(line);

    std::optional<std::filesystem::path> override;
    if (line.dataDir) override = *line.dataDir;
    auto dataFolder = engine::DataFolder::Resolve(override);
    std::unique_ptr<engine::Preferences> preferences;
    if (dataFolder) {
        preferences = std::make_unique<engine::Preferences>(engine::DataFolder::PreferencesFile(*dataFolder));
        preferences->Load();
    } else {
        engine::Log::Error("No data folder: preferences live in memory for this run only");
        preferences = std::make_unique<engine::Preferences>(std::filesystem::path());
    }

    engine::Engine engine;
    engine::EngineServices& services = engine.services();
    services.settings = &settings;
    services.preferences = preferences.get();
    engine.AddHook(engine::FrameStep::EndFrame, [&] { preferences->FlushIfDirty(); });

    engine::Log::Info("Breakfast starting (" + std::to_string(settings.screenWidth) + "x" +
                      std::to_string(settings.screenHeight) + ", headless)");

    auto start = std::chrono::steady_clock::now();
    long frame = 0;
    while (!line.frames || frame < *line.frames) {
        engine.RunFrame(kFixedDelta);
        ++frame;
        if (line.realtime) {
            auto due = start + std::chrono::duration<double>(frame * kFixedDelta);
            std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::steady_clock::duration>(due));
        }
        if (!line.frames && frame >= 3) break;  // nothing to play yet: boot the scene and stop
    }
    if (preferences->IsDirty()) preferences->Save();  // one last try even after a failed flush
    engine::Log::Info("Breakfast stopped after " + std::to_string(frame) + " frames");
    return 0;
}

}  // namespace app
