// Frame stepping for tests: whole frames of the engine's fixed step, as a headless run steps
// them, and a span of seconds as the nearest whole number of such frames.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace testsupport {

constexpr double kFrame = engine::kFixedFrameSeconds;
constexpr double kFramesPerSecond = 1.0 / kFrame;

inline int FramesIn(double seconds) {
    return static_cast<int>(seconds * kFramesPerSecond + 0.5);
}
inline void RunFrames(engine::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
}
inline void RunSeconds(engine::Engine& engine, double seconds) {
    RunFrames(engine, FramesIn(seconds));
}

}  // namespace testsupport
