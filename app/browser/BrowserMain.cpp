// The browser build's entry point. It builds the same Platform as the desktop game (settings,
// preference store, audio on SDL2_mixer, the fetch web client, SDL input, the window renderer on
// the page's canvas) and lets the browser drive the frame loop through its animation callback
// (emscripten_set_main_loop): one RunFrame per callback, the elapsed time measured, nothing
// waiting on anything.
//
// Start-up order: the data folder is a mount of the browser's storage, read in asynchronously;
// the game is built only once that has ended, so a returning player's preferences (the consent
// answer, unlocked items) are there when the scene starts. The settings file is packaged with
// the build; the page passes "--set key=value" arguments made from its address (baseUrl=...).
//
// In the browser, a quit request (the back key on the last screen) is refused with a log line,
// since a page cannot close itself; links open in a new browser tab. The page hands the browser's
// Back to the game as the escape key (BreakfastBack) for every screen above the main menu; the
// window is exactly the game screen (the page scales the canvas), so the device pixel ratio
// costs nothing per frame. When the page is hidden the
// game is paused and its preferences are written and stored; it resumes when shown again.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "app/Platform.h"
#include "app/browser/PageHook.h"
#include "engine/base/Log.h"
#include "engine/input/InputSourceSdl.h"
#include "engine/platform/browser/BrowserStorage.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/ScreenSettings.h"
#include "scene/BootScene.h"
#include "services/NorqUtilities.h"

namespace app {
namespace {

constexpr const char* kDataFolder = "/persistent/breakfast";
constexpr double kLongestFrame = 0.1;  // a stalled tab must not jump game time

struct BrowserGame {
    explicit BrowserGame(engine::Settings settings)
        : platform(std::move(settings), Options()),
          input(engine::Vec2(
                    static_cast<float>(engine::ScreenSettings::Read(platform.settings).width),
                    static_cast<float>(engine::ScreenSettings::Read(platform.settings).height)),
                platform.renderer ? engine::NativeWindow(*platform.renderer) : nullptr),
          hook(platform.engine) {}

    static PlatformOptions Options() {
        PlatformOptions options;
        options.dataDir = kDataFolder;
        options.hardwareAudio = true;  // the browser lets it sound from the first tap on
        options.window = true;
        options.fixedSizeWindow = true;  // the page scales the canvas; its buffer stays 1280x720
        return options;
    }

    Platform platform;
    engine::InputSourceSdl input;
    PageHook hook;
    double lastFrameMs = 0;
};

std::unique_ptr<BrowserGame>& Game() {
    static std::unique_ptr<BrowserGame> game;
    return game;
}

void SetPaused(BrowserGame& game, bool paused) {
    game.platform.engine.SetApplicationPaused(paused);
    if (paused) {
        game.platform.preferences->FlushIfDirty();
        engine::BrowserStorage::SyncNow();
    }
}

void Frame() {
    BrowserGame& game = *Game();
    Platform& platform = game.platform;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (platform.renderer && platform.renderer->HandleEvent(&event)) continue;
        game.input.Push(event);
    }
    const double now = emscripten_get_now();
    const double delta = std::clamp((now - game.lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    game.lastFrameMs = now;

    platform.engine.RunFrame(delta);
    game.hook.FrameDone(emscripten_get_now() - now);
    if (platform.application.IsQuitRequested()) {
        engine::Log::Info("app: quit is not available in the browser; the game goes on");
        platform.application.CancelQuit();
    }
    engine::BrowserStorage::SyncIfChanged();
}

void Start(const CommandLine& line) {
    engine::Settings settings = app::DeclaredSettings();
    settings.LoadFile(engine::Settings::DefaultFile());
    for (const std::string& text : line.settingOverrides) settings.ApplyOverride(text);

    Game() = std::make_unique<BrowserGame>(std::move(settings));
    BrowserGame& game = *Game();
    Platform& platform = game.platform;
    engine::Renderer* renderer = platform.renderer.get();
    if (!renderer) {
        engine::Log::Error("app: the page's canvas cannot be drawn on; the game cannot start");
        return;
    }
    game.input.SetMapping([renderer](engine::Vec2 p) { return renderer->WindowToScreen(p); });
    game.input.SetPolling(false);
    platform.SetInputSource(&game.input);

    platform.engine.scene().SetBuilder(scene::BuildBootScene);
    platform.engine.scene().ReloadNow();
    if (services::NorqUtilities* hub = services::NorqUtilities::Instance();
        hub && line.consent && hub->IsAskingForConsent())
        hub->ConsentReceived(*line.consent);
    engine::Log::Info("app: Breakfast starting in the browser (" +
                      std::to_string(engine::ScreenSettings::Read(platform.settings).width) + "x" +
                      std::to_string(engine::ScreenSettings::Read(platform.settings).height) + ")");
    game.lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace
}  // namespace app

// The page's read-only hook (see PageHook.h). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BreakfastPageState() {
    static std::string text;
    auto& game = app::Game();
    text =
        game ? game->hook.StateJson() : std::string("{\"frame\":0,\"screen\":\"\",\"buttons\":[]}");
    return text.c_str();
}

// The navigation's depth now (1: the main menu; 0 before the game runs), for the page's history.
extern "C" EMSCRIPTEN_KEEPALIVE int BreakfastScreenDepth() {
    auto& game = app::Game();
    return game ? game->hook.Depth() : 0;
}

// The browser's Back: handed to the game as its escape key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastBack() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
}

// The page went to the background (1) or came back (0).
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastPageHidden(int hidden) {
    if (auto& game = app::Game()) app::SetPaused(*game, hidden != 0);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = app::ParseCommandLine(args, error);
    if (!line) {
        engine::Log::Warning("app: page arguments ignored: " + error);
        line = app::CommandLine{};
    }
    engine::BrowserStorage::Mount(app::kDataFolder, [line = *line](bool) { app::Start(line); });
    return 0;
}
