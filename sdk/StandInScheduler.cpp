#include "sdk/StandInScheduler.h"

#include <algorithm>

namespace sdk {

namespace {
constexpr double kEpsilon = 1e-9;  // sums of 1/60 steps reach whole seconds
}

StandInScheduler::Token StandInScheduler::After(double seconds, std::function<void()> action) {
    Token token = nextToken++;
    pending.push_back(Pending{token, now + (seconds > 0 ? seconds : 0), std::move(action)});
    return token;
}

void StandInScheduler::Cancel(Token token) {
    std::erase_if(pending, [token](const Pending& p) { return p.token == token; });
}

bool StandInScheduler::IsPending(Token token) const {
    return std::any_of(pending.begin(), pending.end(),
                       [token](const Pending& p) { return p.token == token; });
}

void StandInScheduler::Step(double deltaSeconds) {
    if (deltaSeconds > 0) now += deltaSeconds;
    // Only actions that existed when the step began; each is looked up again before it runs,
    // since an earlier action may have cancelled it.
    std::vector<Pending> due;
    for (const Pending& p : pending)
        if (p.due <= now + kEpsilon) due.push_back(p);
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due) {
        if (!IsPending(p.token)) continue;
        Cancel(p.token);
        p.action();
    }
}

bool StandInScheduler::Roll(float chance) {
    if (chance >= 1.0f) return true;
    if (chance <= 0.0f) return false;
    // 24 random bits as a fraction in [0, 1): the same on every standard library.
    double fraction = static_cast<double>(random() >> 8) / 16777216.0;
    return fraction < chance;
}

}  // namespace sdk
