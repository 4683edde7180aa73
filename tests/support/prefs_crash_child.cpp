// Helper of the preference store's crash test. Usage: prefs_crash_child <file>
// Loads the file, checks that every key is at the same generation, then saves forever: each
// round sets every key to the next generation, saves, and writes "<generation>\n" to standard
// output once the save has returned. The test kills it with SIGKILL at random moments.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/PrefsCrashKeys.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    engine::Preferences prefs(argv[1]);
    if (!prefs.Load()) return 3;
    int generation = prefs.GetInt("generation", 0);
    if (!testsupport::prefs_crash::Mismatch(prefs, generation).empty()) return 4;
    for (;;) {
        ++generation;
        testsupport::prefs_crash::Fill(prefs, generation);
        if (!prefs.Save()) return 5;
        std::string line = std::to_string(generation) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 6;
    }
}
