/*
 * Times how long the game needs from its launch to its first frame by starting it as a child
 * process and noting when known lines arrive on its log. LaunchOnce runs one launch and passes
 * each whole log line to TakeLine, which fills in a Launch. Measure repeats this for the three
 * kinds of launch, Summary reduces each kind to medians, and Text prints them side by side with
 * the goal. HeadlessLaunch takes the same path for a single launch and skips the medians.
 */
#include "StartTime.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FrameTable.h"

// Handed on to the child unchanged, so a window launch sees the same DISPLAY as this process.
extern char** environ;

namespace demo {

namespace {

using Clock = std::chrono::steady_clock;

// The log lines each launch notes, in the order a start reaches them; the last one ends it.
struct Marker {
    const char* name;
    std::string_view line;  // how the line starts, after its level
};
// Positions matter here: TakeLine looks for the window ending on entry 2, and the last entry
// decides whether a launch ended. An entry added before "scene built" shifts that index.
constexpr Marker kMarkers[] = {
    {"settings read", "app: settings from "},
    {"window and renderer made", "render: the window draws with "},
    {"scene built", "app: Breakfast starting "},
    {"first frame shown", "app: Breakfast stopped after "},
};
constexpr size_t kMarkerCount = std::size(kMarkers);
constexpr std::string_view kRendererLine = "render: the window draws with ";
// How the "scene built" line ends when the game draws in a window.
constexpr std::string_view kWindowStart = ", window)";

struct Launch {
    bool ended = false;     // reached the first frame
    bool windowed = false;  // the game said it drew in a window
    std::string renderer;
    // Seconds from the launch for each marker, in the order of kMarkers; empty while its line has
    // not come.
    std::optional<double> at[kMarkerCount];
    std::string failure;
};

// A fresh data folder per launch, so that each one starts as a first run; removed after it.
class LaunchFolder {
  public:
    LaunchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "breakfast-start-XXXXXX").string();
        // mkdtemp writes the final name into `pattern` itself. If it fails, `path` stays empty and
        // the destructor removes nothing.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~LaunchFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while a launch still uses it.
    LaunchFolder(const LaunchFolder&) = delete;
    LaunchFolder& operator=(const LaunchFolder&) = delete;
    std::string path;
};

// Strips the level, then matches by prefix: in "[info] app: settings from x" the "] " is found at
// 5, so 7 characters go and "app: settings from x" is compared. A line without a level is compared
// as it stands.
void TakeLine(std::string_view line, double seconds, Launch& launch) {
    // "[info] app: ..." -- the level in brackets, then the text.
    if (const size_t close = line.find("] "); line.starts_with("[") && close != line.npos)
        line.remove_prefix(close + 2);
    // The first matching line sets the time; later repeats leave it alone.
    for (size_t i = 0; i < kMarkerCount; ++i)
        if (!launch.at[i] && line.starts_with(kMarkers[i].line)) launch.at[i] = seconds;
    if (line.starts_with(kRendererLine)) launch.renderer = line.substr(kRendererLine.size());
    if (line.starts_with(kMarkers[2].line) && line.ends_with(kWindowStart)) launch.windowed = true;
}

enum class Kind { Headless, Window, Accelerated };

Launch LaunchOnce(const std::string& program, Kind kind, int width, int height) {
    Launch launch;
    LaunchFolder folder;
    std::vector<std::string> args = {program,
                                     "--frames",
                                     "1",
                                     "--data-dir",
                                     folder.path,
                                     "--set",
                                     "screenWidth=" + std::to_string(width),
                                     "--set",
                                     "screenHeight=" + std::to_string(height)};
    if (kind == Kind::Headless) args.insert(args.begin() + 1, "--headless");
    if (kind == Kind::Accelerated) {
        args.push_back("--set");
        args.push_back("windowRenderer=accelerated");
    }
    // These pointers lead into the strings of `args`, so `args` must stay unchanged from here
    // until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // With O_CLOEXEC the child loses both pipe ends on exec and keeps just the copy that dup2
    // makes on its standard error.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        launch.failure = "no pipe for the game's log";
        return launch;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so that creating the process counts as part of the start.
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, the read below would never report the end of the log,
    // and each launch would last until the limit.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        launch.failure = "cannot start " + program;
        return launch;
    }

    std::string pending;
    char buffer[4096];
    bool open = true;
    while (open) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double left = StartTime::kLaunchLimitSeconds - elapsed;
        if (left <= 0) {
            kill(child, SIGKILL);
            launch.failure = "a launch did not reach its first frame within the limit";
            break;
        }
        pollfd wait{pipeEnds[0], POLLIN, 0};
        // The added millisecond rounds up: with 0.0004 s left the wait is 1 ms instead of 0, which
        // would spin. A timeout or an interrupted wait goes back to the limit check.
        if (poll(&wait, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        // Taken once per read, so lines that arrive together share one time.
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        if (got <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        // One read may hold several lines or part of one; an unfinished line waits in `pending`
        // for the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            TakeLine(std::string_view(pending).substr(0, end), now, launch);
            pending.erase(0, end + 1);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // Reaps the child, a killed one too, before `folder` is destroyed, so the game is gone when
    // its data folder is removed.
    waitpid(child, &status, 0);
    launch.ended = launch.at[kMarkerCount - 1].has_value();
    if (launch.failure.empty() && !launch.ended)
        launch.failure = "a launch ended without its first frame (exit status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    return launch;
}

// Counts launches that reached the last marker and leaves the others out of every median. Each
// milestone has its own median, so two rows may come from different launches; -1 marks a milestone
// that none of them logged.
StartSide Summary(const std::vector<Launch>& launches) {
    StartSide side;
    std::vector<double> ends;
    for (const Launch& launch : launches)
        if (launch.ended) ends.push_back(*launch.at[kMarkerCount - 1]);
    side.launches = static_cast<int>(ends.size());
    side.seconds = ends.empty() ? 0 : FrameTable::Percentile(ends, 0.5);
    for (size_t i = 0; i < kMarkerCount; ++i) {
        std::vector<double> times;
        for (const Launch& launch : launches)
            if (launch.ended && launch.at[i]) times.push_back(*launch.at[i]);
        side.milestones.push_back(
            {kMarkers[i].name, times.empty() ? -1 : FrameTable::Percentile(times, 0.5)});
    }
    return side;
}

}  // namespace

StartFigures StartTime::Measure(const std::string& program, int launches, int width, int height) {
    StartFigures figures;
    std::vector<Launch> headless, window, accelerated;
    figures.windowed = true;
    for (int i = 0; i < launches; ++i) {
        // With `launches` 2 the order is headless, window, accelerated, headless, window,
        // accelerated.
        for (const Kind kind : {Kind::Headless, Kind::Window, Kind::Accelerated}) {
            Launch launch = LaunchOnce(program, kind, width, height);
            if (!launch.failure.empty()) figures.failures.push_back(launch.failure);
            if (kind == Kind::Headless) {
                headless.push_back(std::move(launch));
                continue;
            }
            // One launch of either window kind that did not report a window clears this for the
            // whole measurement, and Text then gives no verdict on the goal.
            figures.windowed = figures.windowed && launch.windowed;
            std::string& renderer =
                kind == Kind::Window ? figures.windowRenderer : figures.acceleratedRenderer;
            // Must come before the move below, which empties `launch`. A launch that logged no
            // renderer keeps the name found earlier.
            if (!launch.renderer.empty()) renderer = launch.renderer;
            (kind == Kind::Window ? window : accelerated).push_back(std::move(launch));
        }
    }
    figures.headless = Summary(headless);
    figures.window = Summary(window);
    figures.accelerated = Summary(accelerated);
    return figures;
}

double StartTime::HeadlessLaunch(const std::string& program, int width, int height,
                                 std::string& failure) {
    const Launch launch = LaunchOnce(program, Kind::Headless, width, height);
    failure = launch.failure;
    // -1 stands for a launch without a first frame, as a real time is never negative.
    return launch.ended ? *launch.at[kMarkerCount - 1] : -1;
}

std::string StartTime::Text(const StartFigures& figures) {
    std::string text;
    char line[256];
    // Appends one formatted piece, cut to 255 characters if longer.
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        text += line;
    };
    add("%-26s | %9s | %9s | %11s\n", "launch to (median ms)", "headless", "window", "accelerated");
    // Whole milliseconds, so 0.4137 s prints as "414"; "-" stands for a milestone that was not
    // reached or that this side does not have.
    auto cell = [](const StartSide& side, size_t i) {
        char out[32];
        if (i >= side.milestones.size() || side.milestones[i].seconds < 0) return std::string("-");
        std::snprintf(out, sizeof out, "%.0f", side.milestones[i].seconds * 1e3);
        return std::string(out);
    };
    for (size_t i = 0; i < figures.headless.milestones.size(); ++i)
        add("%-26s | %9s | %9s | %11s\n", figures.headless.milestones[i].name.c_str(),
            cell(figures.headless, i).c_str(), cell(figures.window, i).c_str(),
            cell(figures.accelerated, i).c_str());
    add("(%d headless, %d window and %d accelerated window launches reached their first frame)\n",
        figures.headless.launches, figures.window.launches, figures.accelerated.launches);
    for (const std::string& failure : figures.failures) add("start: %s\n", failure.c_str());
    // Leaves before the verdict, since without window launches the ratio would be 0 and read as
    // met.
    if (!figures.windowed || figures.window.launches == 0) {
        add("goal: the window's start at most %.2f x the headless one: not measured (no window "
            "could be opened; is DISPLAY set?)\n",
            kGoal);
        return text;
    }
    add("the window draws with %s; forced, the accelerated renderer is %s (%.2f x the headless "
        "start)\n",
        figures.windowRenderer.c_str(), figures.acceleratedRenderer.c_str(),
        figures.headless.seconds > 0 ? figures.accelerated.seconds / figures.headless.seconds : 0);
    // For example, 480 ms against 400 ms is 1.20 and met, while 520 ms against 400 ms is 1.30 and
    // MISSED.
    add("goal: the window's start at most %.2f x the headless one: %s (%.2f x: %.0f ms against "
        "%.0f ms)\n",
        kGoal, figures.Ratio() <= kGoal ? "met" : "MISSED", figures.Ratio(),
        figures.window.seconds * 1e3, figures.headless.seconds * 1e3);
    return text;
}

}  // namespace demo
