/*
 * Advances a progress value by elapsed time over duration and passes its eased form to OnUpdate,
 * which subclasses implement. Play arms the clock and enables the component; Update then steps,
 * applies the style and samples. A Once tween that reaches its end goes through Finish, which
 * disables it and runs the handlers.
 */
#include "ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace ui {

UITweener* UITweener::current = nullptr;

double UITweener::Now() const {
    const engine::Time& t = engine().time();
    return ignoreTimeScale ? t.unscaledTime() : t.time();
}

void UITweener::Play(bool forward) {
    dir = forward ? 1 : -1;
    // The clock starts at the call, so the frame of the call does not count as played.
    started = true;
    lastTime = Now();
    startTime = lastTime + delay;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    // Clearing this makes the next Update restart the delay from its own time.
    started = false;
    factor = 0;
    Sample(0);
}

void UITweener::Sample(float t) {
    OnUpdate(Easing::Evaluate(method, t));
}

void UITweener::Update() {
    double now = Now();
    if (!started) {
        started = true;
        startTime = now + delay;
        lastTime = now;
    }
    if (now + engine::Time::kEpsilon < startTime) {
        lastTime = now;
        return;
    }
    // Only time past the delay counts: with startTime 2.0, lastTime 1.9 and now 2.1, dt is 0.1.
    double from = std::max(lastTime, startTime);
    double dt = std::max(0.0, now - from);
    lastTime = now;

    double step = duration > 0 ? dt / duration : 2.0;
    if (duration <= 0 && dt <= 0) step = 2.0;  // jump to the end at once
    factor += dir * step;

    constexpr double kEnd = 1e-6;
    switch (style) {
        case Style::Once:
            // The tolerance absorbs rounding in the summed steps; the progress is then set to
            // exactly 1.
            if (dir > 0 && factor >= 1 - kEnd) {
                factor = 1;
                Sample(1);
                Finish();
                return;
            }
            if (dir < 0 && factor <= kEnd) {
                factor = 0;
                Sample(0);
                Finish();
                return;
            }
            break;
        case Style::Loop:
            if (factor > 1 || factor < 0) factor -= std::floor(factor);
            break;
        case Style::PingPong:
            // Reflect at the ends and turn round (more than one turn per frame is folded too).
            while (factor > 1 || factor < 0) {
                if (factor > 1) factor = 2 - factor;
                if (factor < 0) factor = -factor;
                dir = -dir;
            }
            break;
    }
    Sample(static_cast<float>(factor));
}

void UITweener::Finish() {
    // Disabled before the handlers run, so a handler that calls Play leaves the tween enabled.
    SetEnabled(false);
    UITweener* previous = current;
    current = this;
    onFinished.Invoke();
    // Restores the outer tween when one finishes inside another's handler.
    current = previous;
}

}  // namespace ui
