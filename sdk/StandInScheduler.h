// The clock of an ad SDK stand-in: actions due after a delay (a load's answer, a retry), run by
// Step from the frame loop on the main thread, never from inside the call that asked for them.
// An action due in 0 seconds runs at the next Step. Actions due at the same time run in the order
// they were added; an action added while Step runs waits for a later Step. Also holds the
// stand-in's seeded random source, so a run with the same seed makes the same choices.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace sdk {

class StandInScheduler {
  public:
    using Token = uint64_t;  // 0 is never a live token

    explicit StandInScheduler(uint32_t seed) : random(seed) {}

    Token After(double seconds, std::function<void()> action);
    // Drops a pending action; unknown or finished tokens are ignored.
    void Cancel(Token token);
    bool IsPending(Token token) const;
    size_t PendingCount() const { return pending.size(); }

    void Step(double deltaSeconds);
    double Now() const { return now; }

    // True with the given chance (0: never, 1: always).
    bool Roll(float chance);

  private:
    struct Pending {
        Token token;
        double due;
        std::function<void()> action;
    };
    std::vector<Pending> pending;  // kept in the order added
    std::mt19937 random;
    double now = 0;
    Token nextToken = 1;
};

}  // namespace sdk
