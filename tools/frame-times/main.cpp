// Frame-time figures: plays the demo headless at each screen size asked for (default 1280x720,
// 1920x1080 and 3840x2160) and prints, per screen, the median, 99th percentile and worst frame
// time of the game's own work and of drawing on the software path, and the peak resident memory
// of the play. Each screen's worst frame is also set against the whole play's 99th percentile
// frame (see FrameTable.h). Each size is played --runs times (default 5), the sizes taking turns
// (one play of each, then again), each play in a fresh process of its own (PlayInChild.h), and
// every figure is the median over the plays; each round ends with one headless launch of the game
// at 1280x720, launch to the first frame (StartTime.h). Then the goal table (Goals.h) says each
// goal with met or missed: the drawing and the worst frame at 3840x2160, the peak memory per
// size, the headless start, the screens' worst frames against the play's p99, the game's work and
// no frame over 33 ms. A missed goal does not fail the run: these are figures, measured best on
// one quiet core (taskset). A play that fails is an error (exit 1).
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
//   --frames N  stops each play after N frames (a short run to profile; the play then fails);
//               no launches are timed then
//   --runs N    plays each size N times (default 5) and prints the median of each figure
//   --window    plays in a window
//   --renderer  the window's renderer: accelerated (the default), auto or software
//   --start N   measures the start at each size with N launches each way (no plays)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DemoSession.h"
#include "FrameTable.h"
#include "Goals.h"
#include "PlayInChild.h"
#include "StartTime.h"

namespace {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == demo::kChildFlag)
        return demo::PlayAsChild(argc - 2, argv + 2);
    std::vector<Size> sizes;
    double slowSeconds = 0;
    long long frameLimit = 0;
    int runs = 5;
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
    if (sizes.empty()) sizes = {{1280, 720}, {1920, 1080}, {3840, 2160}};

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

    // The plays take turns between the sizes, and each round ends with one headless launch at
    // the start goal's size, so that every figure sees the same changes of the machine's load.
    std::vector<demo::SizePlays> measured;
    for (const Size& size : sizes) measured.push_back({size.width, size.height, {}, {}});
    std::vector<long long> frames(sizes.size(), 0);
    std::vector<bool> played(sizes.size(), true), windowed(sizes.size(), false);
    std::vector<double> starts;
    std::vector<std::string> startFailures;
    const bool measureStart = frameLimit == 0;
    bool failed = false;
    const std::vector<size_t> order = demo::Goals::PlayOrder(sizes.size(), runs);
    for (size_t turn = 0; turn < order.size(); ++turn) {
        const size_t index = order[turn];
        const Size& size = sizes[index];
        std::fprintf(stderr, "frame-times: play %zu of %zu at %dx%d\n", turn + 1, order.size(),
                     size.width, size.height);
        demo::SessionOptions options;
        options.screenWidth = size.width;
        options.screenHeight = size.height;
        options.window = window;
        options.windowRenderer = renderer;
        if (frameLimit > 0) options.frameLimit = frameLimit;
        demo::PlayRecord record = demo::PlayInChild(options, slowSeconds);
        measured[index].plays.push_back(std::move(record.table));
        measured[index].peakMiB.push_back(record.peakMiB);
        frames[index] = record.frames;
        windowed[index] = record.windowed;
        if (!record.failure.empty()) {
            std::printf("the play failed: %s\n", record.failure.c_str());
            played[index] = false;
            failed = true;
        }
        if (measureStart && index + 1 == sizes.size()) {
            std::string failure;
            const double seconds =
                demo::StartTime::HeadlessLaunch(BREAKFAST_GAME_PROGRAM, demo::Goals::kStartWidth,
                                                demo::Goals::kStartHeight, failure);
            if (seconds >= 0) starts.push_back(seconds);
            if (!failure.empty()) startFailures.push_back(failure);
        }
    }

    for (size_t index = 0; index < sizes.size(); ++index) {
        const Size& size = sizes[index];
        const std::vector<demo::FrameTable>& plays = measured[index].plays;
        std::printf("\nframe times at %dx%d, %s (%lld frames)%s\n", size.width, size.height,
                    windowed[index] ? ("drawing in a window, renderer: " + renderer).c_str()
                    : window        ? "headless software drawing: no window could be opened"
                                    : "headless software drawing",
                    frames[index], played[index] ? "" : " -- PLAY FAILED");
        std::printf("%s", demo::FrameTable::MedianText(plays).c_str());
        std::printf("peak resident memory: %.1f MiB\n",
                    demo::FrameTable::Percentile(measured[index].peakMiB, 0.5));
    }
    if (measureStart) {
        std::printf("\nheadless start at %dx%d: %zu of %d launches reached their first frame\n",
                    demo::Goals::kStartWidth, demo::Goals::kStartHeight, starts.size(), runs);
        for (const std::string& failure : startFailures)
            std::printf("start: %s\n", failure.c_str());
    }
    std::printf("\ngoals (medians of %d plays of each size%s, the sizes taking turns):\n%s", runs,
                measureStart ? " and as many headless launches" : "",
                demo::Goals::Text(demo::Goals::Of(measured, starts)).c_str());
    std::fflush(stdout);
    return failed ? 1 : 0;
}
