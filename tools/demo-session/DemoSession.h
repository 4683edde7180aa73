// One whole headless session of the game, as the soak and the frame-time figures play it: a
// fresh platform (a data folder of its own, the recording audio backend, a scripted input
// source), the real boot scene, and the demo play tapping the real buttons from the main menu to
// the end of the road, with the ads and the reward through the ad SDK stand-ins. When the demo
// does not end on the main menu itself, the session goes home through the button bar (menu,
// then home), closing any ad that covers the screen first, as a player would.
//
// With `window` the session draws in a window (the display of $DISPLAY, with the renderer that
// `windowRenderer` names, see engine/render/WindowRenderer.h) instead of headless, and takes the
// window's events each frame; a session that cannot open one plays headless, as the game does.
//
// Each frame steps a fixed 1/60 s; the observer sees every frame's timings and the screen shown
// (the top of the navigation stack after the frame), and whether the demo took a screenshot in it
// (told by the demo's "scene: demo screenshot" log line).
//
// Failures are reported in the result, never thrown: the demo stopped early (a button it looked
// for was not there), the game did not get home, or the frame limit ran out. Info lines of the
// game's log are kept from standard error unless asked for; warnings and errors are counted, the
// errors still printed, and the last lines are kept for the failure report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace demo {

struct SessionOptions {
    int screenWidth = 1280;
    int screenHeight = 720;
    int64_t frameLimit = 60 * 300;  // five minutes of game time; the road takes about one
    bool echoInfo = false;          // the game's info lines to standard error too
    bool window = false;            // draw in a window instead of headless
    std::string windowRenderer;     // its windowRenderer setting; empty: the settings file's
};

struct FrameSample {
    int64_t frame = 0;   // counted from 0 at the session's first frame
    std::string screen;  // the navigation state's name
    double gameSeconds = 0;
    double drawSeconds = 0;
    // The demo wrote a screenshot in this frame (its PNG encoding counts as game work): the
    // demo's own cost, which the game never pays.
    bool demoScreenshot = false;
};

struct SessionResult {
    bool demoFinished = false;  // the demo played its whole road
    bool home = false;          // the session ended on the main menu
    int64_t frames = 0;
    bool windowed = false;  // drew in a window
    int warnings = 0;
    int errors = 0;
    std::string failure;               // empty when the session went well
    std::vector<std::string> lastLog;  // the last lines logged (any level)

    bool Ok() const { return failure.empty(); }
};

class DemoSession {
  public:
    using FrameObserver = std::function<void(const FrameSample&)>;

    static SessionResult Play(const SessionOptions& options, const FrameObserver& observer = {});
};

}  // namespace demo
