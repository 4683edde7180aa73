// The soak: plays whole sessions of the game one after another in one process (main menu to the
// end of the road and home, with the ads and the reward through the ad SDK stand-ins), printing
// a line per session with the resident memory, and the figures at the end.
//
// It fails (exit 1) when a session fails, or when the resident memory after the last session is
// more than 10% above what it was after session 20 (checked only when there are at least 40
// sessions, so that the first sessions' one-time growth is behind and the span means something).
// In the sanitizer build the leak checker runs when the process ends and fails it on any leak.
//
// Usage: soak [sessions]   (default: SOAK_SESSIONS from the environment, else 200)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "DemoSession.h"
#include "ResidentMemory.h"
#include "engine/base/ParseNumber.h"

namespace {
constexpr int kDefaultSessions = 200;
constexpr int kBaselineSession = 20;
constexpr int kFewestForGrowthCheck = 2 * kBaselineSession;
constexpr double kAllowedGrowth = 0.10;

int SessionCount(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : std::getenv("SOAK_SESSIONS");
    if (!text || !*text) return kDefaultSessions;
    const std::optional<int> count = engine::ParseNumber<int>(text, 1, 100000);
    if (!count) {
        std::fprintf(stderr, "soak: \"%s\" is not a session count (1..100000); playing %d\n", text,
                     kDefaultSessions);
        return kDefaultSessions;
    }
    return *count;
}

double MiB(int64_t kib) {
    return static_cast<double>(kib) / 1024.0;
}
}  // namespace

int main(int argc, char** argv) {
    const int sessions = SessionCount(argc, argv);
    std::printf("soak: %d sessions, 1280x720 headless\n", sessions);
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int64_t firstKiB = 0, baselineKiB = 0, lastKiB = 0, frames = 0;
    int warnings = 0, errors = 0;
    for (int session = 1; session <= sessions; ++session) {
        const auto sessionStart = Clock::now();
        const demo::SessionResult result = demo::DemoSession::Play({});
        const double seconds = std::chrono::duration<double>(Clock::now() - sessionStart).count();
        const demo::ResidentMemory memory = demo::ResidentMemory::Read();
        frames += result.frames;
        warnings += result.warnings;
        errors += result.errors;
        lastKiB = memory.residentKiB;
        if (session == 1) firstKiB = lastKiB;
        if (session == kBaselineSession) baselineKiB = lastKiB;
        std::printf("session %d/%d: %s, %lld frames in %.1f s, resident %.1f MiB (peak %.1f MiB)\n",
                    session, sessions, result.Ok() ? "ok" : "FAILED",
                    static_cast<long long>(result.frames), seconds, MiB(memory.residentKiB),
                    MiB(memory.peakKiB));
        std::fflush(stdout);
        if (!result.Ok()) {
            std::printf("soak: session %d failed: %s; its last log lines:\n", session,
                        result.failure.c_str());
            for (const std::string& line : result.lastLog) std::printf("  %s\n", line.c_str());
            return 1;
        }
    }

    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const demo::ResidentMemory memory = demo::ResidentMemory::Read();
    std::printf(
        "soak figures: %d sessions in %.0f s (%.1f s a session, %lld frames in all), "
        "%d warnings and %d errors logged\n",
        sessions, total, total / sessions, static_cast<long long>(frames), warnings, errors);
    std::printf("soak figures: resident after session 1: %.1f MiB", MiB(firstKiB));
    if (baselineKiB)
        std::printf(", after session %d: %.1f MiB", kBaselineSession, MiB(baselineKiB));
    std::printf(", after session %d: %.1f MiB, peak %.1f MiB\n", sessions, MiB(lastKiB),
                MiB(memory.peakKiB));
    if (sessions < kFewestForGrowthCheck || baselineKiB <= 0) {
        std::printf("soak: growth check skipped (it needs at least %d sessions)\n",
                    kFewestForGrowthCheck);
        return 0;
    }
    const double growth =
        static_cast<double>(lastKiB - baselineKiB) / static_cast<double>(baselineKiB);
    std::printf(
        "soak: resident memory grew %+.1f%% from session %d to session %d (allowed %+.0f%%)\n",
        growth * 100.0, kBaselineSession, sessions, kAllowedGrowth * 100.0);
    if (growth > kAllowedGrowth) {
        std::printf("soak: FAILED, the resident memory grows from session to session\n");
        return 1;
    }
    return 0;
}
