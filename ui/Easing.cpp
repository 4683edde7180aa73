/*
 * Maps progress from 0 to 1 onto an eased curve that also runs from 0 to 1, computed afresh on
 * each call with no stored state.
 */
#include "ui/Easing.h"

#include <algorithm>

namespace ui {
namespace {

float Bounce(float t) {
    // Four falling arcs, each lower than the last; the last one lands at 1.
    constexpr float k = 7.5625f;
    // k is 2.75 squared, so this arc reaches 1 exactly at t = 1 / 2.75.
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return t * (2 - t);
        case Ease::EaseInOut:
            return t * t * (3 - 2 * t);
        case Ease::BounceIn:
            // BounceOut reversed in both time and value.
            return 1 - Bounce(1 - t);
        case Ease::BounceOut:
            return Bounce(t);
        case Ease::BackOut: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives about 1.09.
            return 1 + u * u * ((s + 1) * u + s);
        }
    }
    return t;
}

}  // namespace ui
