// The start figures: how long the game takes from its launch to its first touchable frame,
// headless and in a window, side by side. Each launch is a fresh process of the game program
// (`--frames 1`, a fresh data folder, the screen size asked for), the kinds of launch taking
// turns so that all see the same load; the first frame is done when the game logs that it
// stopped after it (the frame was drawn and shown, and the next one takes input). A window
// launch draws in a window on $DISPLAY with the renderer the game chooses (the goal's figure),
// and once more with the accelerated renderer forced (windowRenderer=accelerated: under Xvfb,
// Mesa's OpenGL in software), for comparison; a window launch counts only when the game says it
// drew in a window.
//
// Besides the end, each launch notes when a few of the game's log lines arrived (the settings
// read, the window and its renderer made, the scene built), which shows where the window's
// extra time goes. Figures are the medians over the launches. A launch that does not end within
// kLaunchLimitSeconds is stopped and counts as failed.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct StartMilestone {
    std::string name;
    double seconds = 0;  // median time from the launch; < 0 when no launch reached it
};

struct StartSide {
    int launches = 0;    // launches that reached their first frame
    double seconds = 0;  // median launch-to-first-frame time
    std::vector<StartMilestone> milestones;
};

struct StartFigures {
    StartSide headless, window, accelerated;
    std::string windowRenderer;       // as the game logged it ("software (software)")
    std::string acceleratedRenderer;  // the same with the accelerated renderer forced
    bool windowed = false;            // the window launches really drew in a window
    std::vector<std::string> failures;

    double Ratio() const { return headless.seconds > 0 ? window.seconds / headless.seconds : 0; }
};

class StartTime {
  public:
    static constexpr double kGoal = 1.25;  // the window's start at most this times the headless
    static constexpr double kLaunchLimitSeconds = 30;

    // `launches` of each kind; `program` is the game's executable.
    static StartFigures Measure(const std::string& program, int launches, int width, int height);
    // One headless launch alone: its launch-to-first-frame time in seconds, or < 0 with the
    // reason in `failure`.
    static double HeadlessLaunch(const std::string& program, int width, int height,
                                 std::string& failure);
    static std::string Text(const StartFigures& figures);
};

}  // namespace demo
