/*
 * Runs a play in a new process of the same program, so that the peak memory read at its end
 * belongs to that play alone. PlayInChild passes the options as arguments and reads text lines
 * from a pipe; in the new process PlayAsChild turns the arguments back into options, and
 * PlayAndReport writes a line per frame and a closing one. TakeLine rebuilds the samples on the
 * parent's side. The writer and the reader of both the arguments and the lines must agree on their
 * order.
 */
#include "PlayInChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ResidentMemory.h"

extern char** environ;

namespace demo {

namespace {
// The lines the child writes: "frame FRAME GAME DRAW SHOT SCREEN" per frame, then once
// "end PEAK_MIB FRAMES WINDOWED FAILURE" (the failure's line breaks made spaces).
int PlayAndReport(const SessionOptions& options, double slowSeconds, int pipeEnd) {
    // The stream takes over the descriptor, so closing it at the end also flushes the last lines
    // into the pipe.
    FILE* out = fdopen(pipeEnd, "w");
    if (!out) return 3;
    const SessionResult result = DemoSession::Play(options, [&](const FrameSample& sample) {
        // The screen's name comes last because the reader takes the rest of the line as it is,
        // spaces included.
        std::fprintf(out, "frame %lld %.9g %.9g %d %s\n", static_cast<long long>(sample.frame),
                     sample.gameSeconds, sample.drawSeconds, sample.demoScreenshot ? 1 : 0,
                     sample.screen.c_str());
        // Goes to standard output, apart from the report. A threshold of zero or less turns it
        // off.
        if (slowSeconds > 0 && sample.gameSeconds + sample.drawSeconds > slowSeconds)
            std::printf("slow frame %lld on %s: game %.2f ms, draw %.2f ms%s\n",
                        static_cast<long long>(sample.frame), sample.screen.c_str(),
                        sample.gameSeconds * 1e3, sample.drawSeconds * 1e3,
                        sample.demoScreenshot ? " (the demo's screenshot)" : "");
    });
    // A line break inside the failure would split the closing line, and the reader would lose what
    // follows it.
    std::string failure = result.failure;
    std::replace(failure.begin(), failure.end(), '\n', ' ');
    std::fprintf(out, "end %.3f %lld %d %s\n",
                 static_cast<double>(ResidentMemory::Read().peakKiB) / 1024.0,
                 static_cast<long long>(result.frames), result.windowed ? 1 : 0, failure.c_str());
    std::fclose(out);
    std::fflush(stdout);
    return 0;
}

// %n stores how many characters were read so far and does not count as a conversion, hence the 4
// and 3. In "end 110.000 3600 0 " it gives 19, the whole length, so the failure is empty. Lines of
// neither form are ignored.
void TakeLine(const std::string& line, PlayRecord& record, bool& ended) {
    long long frame = 0;
    double game = 0, draw = 0;
    int shot = 0, windowed = 0, used = 0;
    if (std::sscanf(line.c_str(), "frame %lld %lf %lf %d %n", &frame, &game, &draw, &shot, &used) ==
        4) {
        FrameSample sample;
        sample.frame = frame;
        sample.gameSeconds = game;
        sample.drawSeconds = draw;
        sample.demoScreenshot = shot != 0;
        sample.screen = line.substr(static_cast<size_t>(used));
        record.table.Add(sample);
        return;
    }
    if (std::sscanf(line.c_str(), "end %lf %lld %d %n", &record.peakMiB, &record.frames, &windowed,
                    &used) == 3) {
        record.windowed = windowed != 0;
        record.failure = line.substr(static_cast<size_t>(used));
        ended = true;
    }
}
}  // namespace

int PlayAsChild(int argc, char** args) {
    // `args` begins after the child flag: width, height, frame limit, window, renderer and slow
    // threshold.
    if (argc < 6) return 2;
    SessionOptions options;
    options.screenWidth = std::atoi(args[0]);
    options.screenHeight = std::atoi(args[1]);
    options.frameLimit = std::atoll(args[2]);
    options.window = std::string(args[3]) == "1";
    // The dash stands for an empty name, which leaves the renderer to the settings file.
    if (std::string(args[4]) != "-") options.windowRenderer = args[4];
    return PlayAndReport(options, std::atof(args[5]), kReportFd);
}

PlayRecord PlayInChild(const SessionOptions& options, double slowSeconds) {
    PlayRecord record;
    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the new program. The copy that dup2 makes at
    // kReportFd does not carry the flag and stays open there.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        record.failure = "no pipe for the play's figures";
        return record;
    }
    std::vector<std::string> args = {"/proc/self/exe",
                                     kChildFlag,
                                     std::to_string(options.screenWidth),
                                     std::to_string(options.screenHeight),
                                     std::to_string(options.frameLimit),
                                     options.window ? "1" : "0",
                                     options.windowRenderer.empty() ? "-" : options.windowRenderer,
                                     std::to_string(slowSeconds)};
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn. The
    // list has to end with a null.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kReportFd);
    // Text still buffered here is written out first, so that it comes before what the child prints
    // to the same output.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end, or the reading loop would never see the end of
    // the pipe.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        record.failure = "cannot start a process for the play";
        return record;
    }
    bool ended = false;
    if (FILE* in = fdopen(pipeEnds[0], "r")) {
        char* buffer = nullptr;
        size_t capacity = 0;
        // getline reuses the buffer and enlarges it when needed, so it is freed once, after the
        // loop.
        for (ssize_t got; (got = getline(&buffer, &capacity, in)) > 0;) {
            std::string line(buffer, static_cast<size_t>(got));
            if (line.ends_with('\n')) line.pop_back();
            TakeLine(line, record, ended);
        }
        std::free(buffer);
        std::fclose(in);
    } else {
        close(pipeEnds[0]);
    }
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit if the parent
    // waited first.
    waitpid(child, &status, 0);
    // The closing line decides, not the exit status. Without it the failure tells how the process
    // ended, and the frames read so far stay in the table.
    if (!ended)
        record.failure =
            "the play's process ended without its figures (" +
            (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                 : "exit status " + std::to_string(WEXITSTATUS(status))) +
            ")";
    return record;
}

}  // namespace demo
