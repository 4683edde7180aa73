// The browser build's entry point. It builds the same Platform as the desktop game (settings,
// preference store, audio on SDL2_mixer, the fetch web client, SDL input, the window renderer on
// the page's canvas) and lets the browser drive the frame loop through its animation callback
// (emscripten_set_main_loop): one RunFrame per callback, the elapsed time measured, nothing
// waiting on anything.
//
// Start-up order: the data folder is a mount of the browser's storage, read in asynchronously;
// the game is built only once that has ended, so a returning player's preferences (the consent
// answer, unlocked items) are there when the scene starts. The storage then saves the store
// between frames, over what other tabs of the site saved (BrowserStorage.h). The settings file is
// packaged with the build; the page passes "--set key=value" arguments made from its address
// (baseUrl=...).
//
// The boot is spread over the main loop's first frames (LateDeviceBoot, kBootFrameBudget of
// work each), so the page never stands still while the game starts and its loading picture keeps
// moving: the platform's services at once, then the sound device, the scene's steps that need
// no renderer (picture decodes included), the WebGL context, the picture uploads. A fresh
// browser's first WebGL context waits for its GPU process (most of a second), so the context is
// made only once the page's warm-up worker (page.js) has made one of its own off the main thread.
// The boot's frames follow one another at once (a task each, EM_TIMING_SETIMMEDIATE): while a
// fresh browser's GPU process is busy its animation frames come a few hundred ms apart. While
// the boot waits for the warm-up they come every 10 ms; the game's frames are animation frames.
// The boot frames draw nothing: the page's loading picture stays until the first game frame
// (BreakfastBooting).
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
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/BootPhase.h"
#include "app/CommandLine.h"
#include "app/LateDeviceBoot.h"
#include "app/browser/PageHook.h"
#include "engine/base/Log.h"
#include "engine/input/InputSourceSdl.h"
#include "engine/platform/browser/BrowserStorage.h"
#include "engine/render/NativeWindow.h"
#include "engine/render/ScreenSettings.h"
#include "run/Platform.h"
#include "scene/BootScene.h"
#include "services/NorqUtilities.h"

namespace app {
namespace {

constexpr const char* kDataFolder = "/persistent/breakfast";
constexpr double kLongestFrame = 0.1;  // a stalled tab must not jump game time
// A boot frame's work: the page's own work and the loading picture fit beside it, and on a phone's
// CPU, several times slower than a desktop's, a boot frame stays under the 50 ms at which a task
// counts as long (the pieces of work themselves are short, see scene/BootScene.h).
constexpr auto kBootFrameBudget = std::chrono::milliseconds(8);

// The page's GPU warm-up has ended (or the page has none): a WebGL context is made at once.
EM_JS(int, PageGpuWarm, (), { return !window.breakfastGpu || window.breakfastGpu.warm ? 1 : 0; });
// The page time at which it ended (0: not yet, or no warm-up), for the boot's log line.
EM_JS(int, PageGpuWarmMs, (), { return window.breakfastGpu ? window.breakfastGpu.atMs : 0; });
// The page's history follows the game's screens in the frame that changed them, so that a Back
// pressed just after a pop-up opened finds its entry and closes it instead of leaving the page.
EM_JS(void, PageAfterFrame, (), {
    if (window.breakfastPage && window.breakfastPage.afterFrame) window.breakfastPage.afterFrame();
});

struct BrowserGame {
    explicit BrowserGame(engine::Settings settings)
        : platform(std::move(settings), Options()), hook(platform.engine) {}

    static run::PlatformOptions Options() {
        run::PlatformOptions options;
        options.dataDir = kDataFolder;
        options.hardwareAudio = true;  // the browser lets it sound from the first tap on
        options.window = true;
        options.fixedSizeWindow = true;  // the page scales the canvas; its buffer stays 1280x720
        options.devicesLater = true;     // opened by the boot's frames
        return options;
    }

    run::Platform platform;
    std::optional<engine::InputSourceSdl> input;  // from the window on
    PageHook hook;
    BootPhase boot;
    bool hidden = false;
    bool drawn = false;    // a game frame has run
    bool stopped = false;  // the game cannot start: the main loop is cancelled
    double bootStartMs = 0;
    double lastFrameMs = 0;
};

std::unique_ptr<BrowserGame>& Game() {
    static std::unique_ptr<BrowserGame> game;
    return game;
}

// The game runs its frames (the boot has ended).
BrowserGame* Running() {
    BrowserGame* game = Game().get();
    return game && game->boot.Done() ? game : nullptr;
}

void SetPaused(BrowserGame& game, bool paused) {
    game.platform.engine.SetApplicationPaused(paused);
    if (paused) {
        game.platform.preferences->FlushIfDirty();
        engine::BrowserStorage::SyncNow();
    }
}

// The window's input, once the renderer is made; false when the canvas cannot be drawn on.
bool StartInput(BrowserGame& game) {
    run::Platform& platform = game.platform;
    engine::Renderer* renderer = platform.renderer.get();
    if (!renderer) {
        engine::Log::Error("app: the page's canvas cannot be drawn on; the game cannot start");
        game.stopped = true;
        emscripten_cancel_main_loop();  // the loading picture stays
        return false;
    }
    const engine::ScreenSettings screen = engine::ScreenSettings::Read(platform.settings);
    game.input.emplace(
        engine::Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)),
        engine::NativeWindow(*renderer));
    game.input->SetMapping([renderer](engine::Vec2 p) { return renderer->WindowToScreen(p); });
    game.input->SetPolling(false);
    platform.SetInputSource(&*game.input);
    return true;
}

void Boot(BrowserGame& game) {
    const double startMs = emscripten_get_now();
    if (game.boot.Frames() == 0) game.bootStartMs = startMs;
    const bool bootDone = game.boot.RunFrame(std::chrono::steady_clock::now() + kBootFrameBudget);
    if (game.stopped) return;
    if (!bootDone) {
        if (game.boot.Waiting())
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 10);
        else
            emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        return;
    }
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    engine::Log::Info(
        "app: booted from page time " + std::to_string(std::lround(game.bootStartMs)) + " to " +
        std::to_string(std::lround(emscripten_get_now())) + " ms in " + game.boot.Summary() +
        "; the page's GPU warm-up ended at " + std::to_string(PageGpuWarmMs()) + " ms");
    if (game.hidden) SetPaused(game, true);
    // The first game frame comes with the next animation frame, its time counted from here.
    game.lastFrameMs = startMs;
}

void Frame() {
    BrowserGame& game = *Game();
    if (!game.boot.Done()) {
        Boot(game);
        return;
    }
    run::Platform& platform = game.platform;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (platform.renderer && platform.renderer->HandleEvent(&event)) continue;
        game.input->Push(event);
    }
    const double now = emscripten_get_now();
    const double delta = std::clamp((now - game.lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    game.lastFrameMs = now;

    platform.engine.RunFrame(delta);
    game.drawn = true;
    game.hook.FrameDone(emscripten_get_now() - now);
    PageAfterFrame();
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
    run::Platform& platform = game.platform;
    engine::BrowserStorage::KeepPreferences(*platform.preferences);
    AddLateDeviceBoot(
        game.boot, platform, [] { return PageGpuWarm() != 0; },
        [&game] { return StartInput(game); });
    game.boot.Add("start", [&platform, consent = line.consent](const scene::BootBudget&) {
        if (services::NorqUtilities* hub = services::NorqUtilities::Instance();
            hub && consent && hub->IsAskingForConsent())
            hub->ConsentReceived(*consent);
        engine::Log::Info(
            "app: Breakfast starting in the browser (" +
            std::to_string(engine::ScreenSettings::Read(platform.settings).width) + "x" +
            std::to_string(engine::ScreenSettings::Read(platform.settings).height) + ")");
        return BootPhase::Progress::Done;
    });
    emscripten_set_main_loop(Frame, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

}  // namespace
}  // namespace app

// The page's read-only hook (see PageHook.h). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BreakfastPageState() {
    static std::string text;
    app::BrowserGame* game = app::Running();
    text =
        game ? game->hook.StateJson() : std::string("{\"frame\":0,\"screen\":\"\",\"buttons\":[]}");
    return text.c_str();
}

// 1 until the game's first frame: the boot's frames draw nothing, the page's loading picture stays.
extern "C" EMSCRIPTEN_KEEPALIVE int BreakfastBooting() {
    app::BrowserGame* game = app::Running();
    return game && game->drawn ? 0 : 1;
}

// How many Back presses the game takes now before the next would leave the page, plus one: the
// navigation's depth (1: the main menu; 0 before the game runs) and each pop-up standing on top,
// for the page's history.
extern "C" EMSCRIPTEN_KEEPALIVE int BreakfastScreenDepth() {
    app::BrowserGame* game = app::Running();
    return game ? game->hook.BackDepth() : 0;
}

// The browser's Back: handed to the game as its escape key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastBack() {
    if (!app::Running()) return;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
}

// The page went to the background (1) or came back (0); during the boot, kept for its end.
extern "C" EMSCRIPTEN_KEEPALIVE void BreakfastPageHidden(int hidden) {
    if (app::BrowserGame* game = app::Running())
        app::SetPaused(*game, hidden != 0);
    else if (auto& booting = app::Game())
        booting->hidden = hidden != 0;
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
