/*
 * Turns the command line into a run of the game: bad arguments print the error and usage to stderr
 * and exit with 2, help exits with 0, and otherwise RunGame's result is the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = app::ParseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "breakfast: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (line->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    return app::RunGame(*line);
}
