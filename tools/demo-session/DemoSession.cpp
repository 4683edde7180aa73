/*
 * Plays the game frame by frame on a platform of its own and gathers what happened into one
 * SessionResult. Control starts in DemoSession::Play, which sets up the log before the session;
 * the session then loops on the demo, and afterwards taps its way home. The demo, the taps and the
 * ad closing all advance time through Frames, which steps the engine, holds the frame limit and
 * calls the observer. The log and the session both write to the same result, and its last log
 * lines are filled in only when the log is destroyed.
 */
#include "DemoSession.h"

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/AppSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSourceScripted.h"
#include "game/GameNavigationController.h"
#include "run/Platform.h"
#include "scene/BootScene.h"
#include "scene/DemoPlay.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "services/NorqUtilities.h"

namespace demo {

namespace {
using game::GameState;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr uint32_t kStampSeed = 1;  // the stamped items' angles: fixed, as the demo plays them
constexpr size_t kKeptLines = 30;
// Take compares this as a prefix, so the mark depends on the demo's log line starting with exactly
// these words.
constexpr std::string_view kScreenshotLine = "scene: demo screenshot ";

// A fresh folder for the session's data, removed with everything in it at the end.
class SessionFolder {
  public:
    SessionFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "breakfast-session-XXXXXX").string();
        // mkdtemp replaces the X's in place, so after success the pattern holds the real name. On
        // failure the path stays empty, and the destructor then removes nothing.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~SessionFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same folder when it went away, while the original still used it.
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;
    std::filesystem::path path;
};

// Counts and keeps the session's log lines; info lines stay off standard error unless asked.
class SessionLog {
  public:
    SessionLog(SessionResult& result, bool echoInfo) : result(result) {
        engine::Log::SetEchoToStandardError(false);
        // The sink captures this object's address, so the log must stay where it is until its
        // destructor puts the earlier sink back; that is also why it cannot be copied.
        previous = engine::Log::SetSink(
            [this, echoInfo](const engine::LogLine& line) { Take(line, echoInfo); });
    }
    ~SessionLog() {
        // The earlier sink goes back first, so that no line is directed here while the kept ones
        // are copied out.
        engine::Log::SetSink(previous);
        engine::Log::SetEchoToStandardError(true);
        result.lastLog.assign(kept.begin(), kept.end());
    }
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Whether the demo wrote a screenshot since the last call.
    bool TakeScreenshotMark() { return std::exchange(screenshot, false); }

  private:
    void Take(const engine::LogLine& line, bool echoInfo) {
        const char* level = line.level == engine::LogLevel::Info      ? "info"
                            : line.level == engine::LogLevel::Warning ? "warning"
                                                                      : "error";
        if (line.level == engine::LogLevel::Warning) ++result.warnings;
        if (line.level == engine::LogLevel::Error) ++result.errors;
        // The mark stays set until TakeScreenshotMark clears it, so two such lines in one frame
        // count as one.
        if (line.text.starts_with(kScreenshotLine)) screenshot = true;
        if (echoInfo || line.level == engine::LogLevel::Error)
            std::cerr << "[" << level << "] " << line.text << "\n";
        kept.push_back(std::string("[") + level + "] " + line.text);
        // The 31st line pushes out the first, so at most the latest 30 remain.
        if (kept.size() > kKeptLines) kept.pop_front();
    }

    SessionResult& result;
    engine::Log::Sink previous;
    std::deque<std::string> kept;
    bool screenshot = false;
};

// The stack is returned as a copy, empty when there is no navigation controller.
std::vector<GameState> Stack() {
    auto* navigation = game::GameNavigationController::Instance();
    return navigation ? navigation->navigationStack : std::vector<GameState>{};
}

// The whole stack must match: a main menu with another state above it is not home.
bool AtHome() {
    return Stack() == std::vector<GameState>{GameState::MainMenu};
}

// Member order matters here: the folder and the script are built before the platform, which is
// given the folder's path and the script's address, and they are destroyed after it.
class Session {
  public:
    Session(const SessionOptions& options, const DemoSession::FrameObserver& observer,
            SessionResult& result, SessionLog& log)
        : options(options),
          observer(observer),
          result(result),
          log(log),
          platform(Settings(options), Options(folder.path, options.window)) {
        // Taken from the renderer that was really made, not from the option, so a window that was
        // asked for but not opened counts as headless.
        result.windowed = platform.renderer && platform.renderer->IsWindowed();
        platform.SetInputSource(&script);
        platform.engine.scene().SetBuilder(scene::BuildBootScene);
        platform.engine.scene().ReloadNow();
    }

    void Play() {
        engine::Ref<scene::DemoPlay> demo(
            scene::StartDemoPlay(platform.engine.scene(), script, folder.path / "screenshots"));
        // The demo asks the application to quit when it is done, complete or not.
        while (!platform.application.IsQuitRequested() && Frames(1)) {
        }
        // The loop ends on a quit request or at the frame limit. Asking again tells them apart,
        // and a quit in the very last allowed frame still counts as an end.
        if (!platform.application.IsQuitRequested())
            return Fail("the demo did not end within the frame limit");
        // The session has frames left to run after the demo, so the demo's quit request is
        // withdrawn first.
        platform.application.CancelQuit();
        result.demoFinished = demo && demo->finished;
        if (!result.demoFinished) return Fail("the demo stopped early");
        GoHome();
        Frames(30);
        result.home = AtHome();
        if (!result.home) Fail("the game did not get back to the main menu");
    }

  private:
    // The settings file is loaded before the session's own values are set, so the size and the
    // seed do not depend on it. An empty renderer name leaves the file's choice alone.
    static engine::Settings Settings(const SessionOptions& options) {
        engine::Settings settings = app::DeclaredSettings();
        settings.LoadFile(engine::Settings::DefaultFile());
        settings.Set("screenWidth", std::to_string(options.screenWidth));
        settings.Set("screenHeight", std::to_string(options.screenHeight));
        settings.Set("stampSeed", std::to_string(kStampSeed));  // the same angles in every session
        if (!options.windowRenderer.empty()) settings.Set("windowRenderer", options.windowRenderer);
        return settings;
    }
    static run::PlatformOptions Options(const std::filesystem::path& dataDir, bool window) {
        run::PlatformOptions platformOptions;
        platformOptions.dataDir = dataDir;
        platformOptions.window = window;
        return platformOptions;
    }

    // A window takes its events every frame, as the game's loop does (the input stays the
    // demo's script).
    void TakeWindowEvents() {
        if (!result.windowed) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) platform.renderer->HandleEvent(&event);
    }

    // Runs up to `count` frames; false once the frame limit is reached.
    bool Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The limit is checked before a frame, not after it. With a limit of 100 and 98 frames
            // done, Frames(2) returns true and the next Frames(1) returns false without running
            // anything.
            if (result.frames >= options.frameLimit) return false;
            TakeWindowEvents();
            platform.engine.RunFrame(kFrameSeconds);
            ++result.frames;
            // Taken even without an observer, so a mark cannot carry over into a later frame.
            const bool screenshot = log.TakeScreenshotMark();
            if (observer) {
                const engine::Engine::FrameTimings& timings = platform.engine.LastFrameTimings();
                const std::vector<GameState> stack = Stack();
                // The counter has already moved on, so one is subtracted to number the first frame
                // 0.
                observer({result.frames - 1,
                          stack.empty() ? std::string("none") : game::GameStateName(stack.back()),
                          timings.gameSeconds, timings.drawSeconds, screenshot});
            }
        }
        return true;
    }

    // Presses close up to 20 times with half a second of game time after each, then skips the show
    // if the ad is still up. The last 12 frames run even when there was no ad.
    void CloseAds() {
        sdk::TestControl ads(sdk::MediationAgent::Current(), sdk::VideoAds::Current());
        for (int tries = 0; ads.IsShowing() && tries < 20; ++tries) {
            ads.PressCloseButton();
            Frames(30);
        }
        if (ads.IsShowing()) ads.SkipShow();
        Frames(12);
    }

    // False means that no such button was found on the top screen. True means only that the tap
    // was queued and 36 frames were requested, not that the button did anything. Ads are closed
    // before the stack is read, because those frames can change the screen on top.
    bool Tap(const std::string& name) {
        CloseAds();
        const std::vector<GameState> stack = Stack();
        engine::Vec2 point;
        if (stack.empty() || !scene::DemoPlay::ButtonScreenPoint(stack.back(), name, point))
            return false;
        script.QueueTap(script.NextFrame(), point);
        Frames(36);
        return true;
    }

    // Home through the button bar: the menu button opens it, the home button pops to the menu.
    void GoHome() {
        // The results of the taps are not looked at, since AtHome alone decides whether another
        // try is needed.
        for (int tries = 0; tries < 3 && !AtHome(); ++tries) {
            Tap("MenuButton");
            Tap("HomeButton");
        }
    }

    // Keeps the first reason, as later failures often follow from it.
    void Fail(const std::string& why) {
        if (result.failure.empty()) result.failure = why;
    }

    const SessionOptions& options;
    const DemoSession::FrameObserver& observer;
    SessionResult& result;
    SessionLog& log;
    SessionFolder folder;
    engine::InputSourceScripted script;
    run::Platform platform;
};
}  // namespace

SessionResult DemoSession::Play(const SessionOptions& options, const FrameObserver& observer) {
    SessionResult result;
    {
        // Destruction runs in reverse, so the platform shuts down while the log still listens. The
        // block closes before the return so that the last lines are in the result by then.
        SessionLog log(result, options.echoInfo);
        Session session(options, observer, result, log);
        session.Play();
    }
    return result;
}

}  // namespace demo
