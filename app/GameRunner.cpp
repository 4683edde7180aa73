#include "app/GameRunner.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/Platform.h"
#include "engine/Engine.h"
#include "engine/InputSourceScripted.h"
#include "engine/Log.h"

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
    PlatformOptions options;
    if (line.dataDir) options.dataDir = *line.dataDir;
    options.hardwareAudio = !line.headless;
    Platform platform(LoadSettings(line), options);

    engine::InputSourceScripted script;
    if (line.script && !script.LoadScriptFile(*line.script))
        engine::Log::Warning("Playing without the input script " + *line.script);

    engine::Engine engine;
    platform.Attach(engine);
    platform.SetInputSource(&script);

    engine::Log::Info("Breakfast starting (" + std::to_string(platform.settings.screenWidth) + "x" +
                      std::to_string(platform.settings.screenHeight) + ", headless)");

    auto start = std::chrono::steady_clock::now();
    long frame = 0;
    while (!platform.application.IsQuitRequested()) {
        if (line.frames && frame >= *line.frames) break;
        if (!line.frames && frame >= 3) break;  // nothing to play yet: boot the scene and stop
        engine.RunFrame(kFixedDelta);
        ++frame;
        if (line.realtime) {
            auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(frame * kFixedDelta));
            std::this_thread::sleep_until(due);
        }
    }
    platform.Shutdown();
    engine::Log::Info("Breakfast stopped after " + std::to_string(frame) + " frames");
    return 0;
}

}  // namespace app
