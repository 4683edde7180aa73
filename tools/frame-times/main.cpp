// Frame-time figures: plays the demo headless at each screen size asked for (default 1280x720
// and 1920x1080) and prints, per screen, the median, 99th percentile and worst frame time of the
// game's own work and of drawing on the software path, and the peak resident memory of the play.
// Each screen's worst frame is also set against the whole play's 99th percentile frame (see
// FrameTable.h). The goals are checked and said (the game's work under 2 ms at the 99th
// percentile, no frame over 33 ms, no screen's worst frame over twice the play's p99 frame), but a
// missed goal does not fail the run: these are figures, measured best on one quiet core
// (taskset). A play that fails is an error (exit 1).
//
// With --window the plays draw in a window on $DISPLAY (under Xvfb: xvfb-run -a) instead of
// headless, with the accelerated renderer (Mesa's, under Xvfb) unless --renderer names another
// choice of the windowRenderer setting (auto, the game's own choice, or software).
// --start N measures the start instead of playing (StartTime.h): N launches of the game each
// way, headless and in a window, launch to the first touchable frame, and the window's time
// against 1.25 times the headless one.
//
// Usage: frame-times [--slow MS] [--frames N] [--runs N] [--window] [--renderer NAME]
//                    [--start N] [WIDTHxHEIGHT]...
//   --slow MS   lists every frame over MS milliseconds
//   --frames N  stops each play after N frames (a short run to profile; the play then fails)
//   --runs N    plays each size N times and prints the median of each figure
//   --window    plays in a window
//   --renderer  the window's renderer: accelerated (the default), auto or software
//   --start N   measures the start at each size with N launches each way (no plays)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "DemoSession.h"
#include "FrameTable.h"
#include "ResidentMemory.h"
#include "StartTime.h"

namespace {
constexpr double kGameP99Goal = 0.002;
constexpr double kWorstFrameGoal = 0.033;

struct Size {
    int width = 0, height = 0;
};

bool ParseSize(const std::string& text, Size& size) {
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) == 3 &&
           x == 'x' && size.width > 0 && size.height > 0 && size.width <= 16384 &&
           size.height <= 16384;
}

// Starts the peak resident memory (VmHWM) over from the current resident memory.
void ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<Size> sizes;
    double slowSeconds = 0;
    long long frameLimit = 0;
    int runs = 1;
    bool window = false;
    std::string renderer = "accelerated";
    int startLaunches = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--window") {
            window = true;
            continue;
        }
        if (std::string(argv[i]) == "--renderer" && i + 1 < argc) {
            renderer = argv[++i];
            if (renderer != "accelerated" && renderer != "auto" && renderer != "software") {
                std::fprintf(stderr,
                             "frame-times: --renderer takes accelerated, auto or software\n");
                return 2;
            }
            continue;
        }
        if (std::string(argv[i]) == "--start" && i + 1 < argc) {
            startLaunches = std::atoi(argv[++i]);
            if (startLaunches < 1 || startLaunches > 99) {
                std::fprintf(stderr, "frame-times: --start takes 1 to 99 launches\n");
                return 2;
            }
            continue;
        }
        if (std::string(argv[i]) == "--slow" && i + 1 < argc) {
            slowSeconds = std::atof(argv[++i]) / 1e3;
            continue;
        }
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
            if (runs < 1 || runs > 99) {
                std::fprintf(stderr, "frame-times: --runs takes 1 to 99 plays\n");
                return 2;
            }
            continue;
        }
        if (std::string(argv[i]) == "--frames" && i + 1 < argc) {
            frameLimit = std::atoll(argv[++i]);
            continue;
        }
        Size size;
        if (!ParseSize(argv[i], size)) {
            std::fprintf(stderr, "frame-times: \"%s\" is not a screen size such as 1280x720\n",
                         argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = {{1280, 720}, {1920, 1080}};

    if (startLaunches > 0) {
        bool measured = true;
        for (const Size& size : sizes) {
            std::printf("\nstart at %dx%d, launch to the first touchable frame\n", size.width,
                        size.height);
            const demo::StartFigures start = demo::StartTime::Measure(
                BREAKFAST_GAME_PROGRAM, startLaunches, size.width, size.height);
            std::printf("%s", demo::StartTime::Text(start).c_str());
            std::fflush(stdout);
            measured = measured && start.headless.launches > 0 && start.window.launches > 0;
        }
        return measured ? 0 : 1;
    }

    bool failed = false;
    for (const Size& size : sizes) {
        std::vector<demo::FrameTable> plays;
        std::vector<double> peaks;
        long long frames = 0;
        bool played = true;
        bool windowed = false;
        for (int run = 0; run < runs; ++run) {
            ResetPeakMemory();
            demo::FrameTable& table = plays.emplace_back();
            demo::SessionOptions options;
            options.screenWidth = size.width;
            options.screenHeight = size.height;
            options.window = window;
            options.windowRenderer = renderer;
            if (frameLimit > 0) options.frameLimit = frameLimit;
            const demo::SessionResult result =
                demo::DemoSession::Play(options, [&](const demo::FrameSample& sample) {
                    table.Add(sample);
                    if (slowSeconds > 0 && sample.gameSeconds + sample.drawSeconds > slowSeconds)
                        std::printf("slow frame %lld on %s: game %.2f ms, draw %.2f ms%s\n",
                                    static_cast<long long>(sample.frame), sample.screen.c_str(),
                                    sample.gameSeconds * 1e3, sample.drawSeconds * 1e3,
                                    sample.demoScreenshot ? " (the demo's screenshot)" : "");
                });
            peaks.push_back(static_cast<double>(demo::ResidentMemory::Read().peakKiB) / 1024.0);
            frames = static_cast<long long>(result.frames);
            windowed = result.windowed;
            if (!result.Ok()) {
                std::printf("the play failed: %s\n", result.failure.c_str());
                played = false;
                failed = true;
            }
        }
        std::printf("\nframe times at %dx%d, %s (%lld frames)%s\n", size.width, size.height,
                    windowed ? ("drawing in a window, renderer: " + renderer).c_str()
                    : window ? "headless software drawing: no window could be opened"
                             : "headless software drawing",
                    frames, played ? "" : " -- PLAY FAILED");
        std::printf("%s", demo::FrameTable::MedianText(plays).c_str());
        std::printf("peak resident memory: %.1f MiB\n", demo::FrameTable::Percentile(peaks, 0.5));
        const demo::FrameFigures all = demo::FrameTable::MedianFigures(plays);
        std::printf(
            "goal: game work p99 under 2 ms: %s (%.2f ms); no frame over 33 ms: %s (worst %.2f "
            "ms)\n",
            all.gameP99 < kGameP99Goal ? "met" : "MISSED", all.gameP99 * 1e3,
            all.frameWorst <= kWorstFrameGoal ? "met" : "MISSED", all.frameWorst * 1e3);
        std::printf(
            "goal: every screen's worst frame at most %.0f x the play's p99 frame (%.2f ms): %s\n",
            demo::kSpikeGoal, all.frameP99 * 1e3,
            demo::FrameTable::SpikesWithinGoal(plays) ? "met" : "MISSED");
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
