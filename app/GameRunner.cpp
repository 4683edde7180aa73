#include "app/GameRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "app/AppSettings.h"
#include "engine/base/InstallPaths.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/input/InputSourceSdl.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/ScreenSettings.h"
#include "game/GameSettings.h"
#include "run/Platform.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "services/NorqUtilities.h"

namespace app {

namespace {
constexpr double kLongestWindowFrame = 0.1;  // a stalled window must not jump game time
constexpr uint32_t kDemoStampSeed = 1;

// The keys are declared before anything is read, and the overrides come after the file so that a
// --set can replace a value from it.
engine::Settings LoadSettings(const CommandLine& line) {
    engine::Settings settings = DeclaredSettings();
    const std::filesystem::path file = line.settingsFile ? std::filesystem::path(*line.settingsFile)
                                                         : engine::Settings::DefaultFile();
    engine::Log::Info("app: settings from " + file.string() + "; pictures and sounds from " +
                      engine::InstallPaths::AssetFolder().string());
    settings.LoadFile(file);
    for (const std::string& overrideText : line.settingOverrides)
        settings.ApplyOverride(overrideText);
    return settings;
}

// Looks only at the environment, where a variable set to an empty string counts as not set. A
// window may still fail to open later, so the answer is not final.
bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Window events that are not input: the app going to the background and back.
void HandleWindowEvent(run::Platform& platform, const SDL_Event& event) {
    auto pause = [&](bool paused) {
        platform.engine.SetApplicationPaused(paused);
        if (paused) platform.preferences->FlushIfDirty();
    };
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) pause(false);
            break;
        default:
            break;
    }
}

void SaveScreenshot(run::Platform& platform, const std::filesystem::path& path) {
    if (!platform.renderer) return;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (platform.renderer->SaveScreenshot(path))
        engine::Log::Info("app: screenshot written to " + path.string());
}
// A new folder for the demo's data, so that every demo plays the same first run.
std::filesystem::path FreshDemoFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "breakfast-demo-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made)
                : std::filesystem::temp_directory_path() / "breakfast-demo";
}

// The demo's fresh data folder, removed once the run is over (after the platform's last
// preference write) unless the demo's screenshots were written into it.
struct DemoFolderCleanup {
    std::filesystem::path folder;
    bool keep = false;
    ~DemoFolderCleanup() {
        // The folder is filled in only for a demo without --data-dir, so a folder the user named
        // is not removed.
        if (folder.empty() || keep) return;
        std::error_code ignored;
        // An exception leaving a destructor would end the program, so a failed removal goes into
        // the error code and is dropped.
        std::filesystem::remove_all(folder, ignored);
    }
};
}  // namespace

int RunGame(const CommandLine& line) {
    bool window = !line.headless && DisplayPresent();
    // The demo play (--demo, or headless without frames or a script) ------------------------
    const bool demo = line.demo || (!window && !line.frames && !line.script);
    if (line.screenshotDir && !demo)
        engine::Log::Warning("app: --screenshot-dir " + *line.screenshotDir +
                             " is where the demo play writes its pictures; without the demo "
                             "(--demo) nothing is written there");
    run::PlatformOptions options;
    if (line.dataDir) options.dataDir = *line.dataDir;
    DemoFolderCleanup demoFolder;
    if (demo && !line.dataDir) {
        options.dataDir = FreshDemoFolder();
        demoFolder.folder = *options.dataDir;
        demoFolder.keep = !line.screenshotDir;  // the screenshots go into it
    }
    // -------------------------------------------------------------------------------------
    options.hardwareAudio = window;
    options.window = window;
    engine::Settings settings = LoadSettings(line);
    // The demo turns its stamped items by the same angles every time (its screenshots compare),
    // unless the command line fixes other ones.
    if (demo && game::GameSettings::Read(settings).stampSeed == 0)
        settings.Set("stampSeed", std::to_string(kDemoStampSeed));
    run::Platform platform(std::move(settings), options);
    window = platform.renderer && platform.renderer->IsWindowed();

    engine::InputSourceScripted script;
    if (line.script) script.LoadScriptFile(*line.script);  // a file it refuses: one warning
    std::unique_ptr<engine::InputSourceSdl> windowInput;
    if (window && !line.script) {
        const engine::ScreenSettings size = engine::ScreenSettings::Read(platform.settings);
        engine::Vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
        windowInput = std::make_unique<engine::InputSourceSdl>(
            screen, engine::NativeWindow(*platform.renderer));
        engine::Renderer* renderer = platform.renderer.get();
        windowInput->SetMapping([renderer](engine::Vec2 p) { return renderer->WindowToScreen(p); });
        windowInput->SetPolling(false);
        platform.SetInputSource(windowInput.get());
    } else {
        platform.SetInputSource(&script);
    }

    platform.engine.scene().SetBuilder(scene::BuildBootScene);
    platform.engine.scene().ReloadNow();
    // --consent answers the consent pop-up as a tap on that answer would.
    if (services::NorqUtilities* hub = services::NorqUtilities::Instance();
        hub && line.consent && hub->IsAskingForConsent())
        hub->ConsentReceived(*line.consent);
    // The demo play --------------------------------------------------------------------------
    std::filesystem::path shots;
    engine::Ref<scene::DemoPlay> demoPlay;
    if (demo) {
        platform.SetInputSource(&script);
        shots = line.screenshotDir ? std::filesystem::path(*line.screenshotDir)
                                   : *options.dataDir / "demo-screenshots";
        demoPlay = scene::StartDemoPlay(platform.engine.scene(), script, shots);
    }
    // -------------------------------------------------------------------------------------

    const engine::ScreenSettings size = engine::ScreenSettings::Read(platform.settings);
    engine::Log::Info("app: Breakfast starting (" + std::to_string(size.width) + "x" +
                      std::to_string(size.height) + (window ? ", window)" : ", headless)"));

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto last = start;
    long frame = 0;
    // A window whose frames do not wait for the display (the software renderer) would spin:
    // it keeps to the fixed frame rate instead.
    const bool paced = window && !platform.renderer->PresentWaitsForDisplay();
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(engine::kFixedFrameSeconds));
    auto nextFrame = start;
    while (!platform.application.IsQuitRequested()) {
        if (line.frames && frame >= *line.frames) break;
        if (paced && frame > 0) {
            nextFrame = std::max(nextFrame + frameTime, Clock::now() - frameTime);
            std::this_thread::sleep_until(nextFrame);
        }
        double delta = engine::kFixedFrameSeconds;
        if (window) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (platform.renderer->HandleEvent(&event)) continue;
                if (windowInput && windowInput->Push(event)) continue;
                HandleWindowEvent(platform, event);
            }
            auto now = Clock::now();
            delta =
                std::min(std::chrono::duration<double>(now - last).count(), kLongestWindowFrame);
            last = now;
        }
        platform.engine.RunFrame(delta);
        ++frame;
        if (line.screenshotEvery && *line.screenshotEvery > 0 && frame % *line.screenshotEvery == 0)
            SaveScreenshot(platform, std::filesystem::path(*line.screenshotEveryDir) /
                                         ("frame-" + std::to_string(frame) + ".png"));
        if (line.realtime && !window) {
            auto due =
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(frame * engine::kFixedFrameSeconds));
            std::this_thread::sleep_until(due);
        }
    }
    if (line.screenshot) SaveScreenshot(platform, *line.screenshot);
    const bool demoStoppedEarly = demoPlay && demoPlay->stoppedEarly;
    platform.Shutdown();
    engine::Log::Info("app: Breakfast stopped after " + std::to_string(frame) + " frames");
    if (demo) {
        // Only what was written: a full disk or a cut-short run may leave none.
        const size_t saved = demoPlay ? demoPlay->screenshots.size() : 0;
        if (saved == 0)
            engine::Log::Info("app: the demo saved no screenshots");
        else
            engine::Log::Info("app: the demo saved " + std::to_string(saved) +
                              (saved == 1 ? " screenshot in " : " screenshots in ") +
                              shots.string());
    }
    // A demo that stopped early has said why; a script running it sees it fail.
    return demoStoppedEarly ? 1 : 0;
}

}  // namespace app
