// Game time: scaled time (stops when the time scale is 0), unscaled time, their deltas and the
// frame count. The frame loop advances it once per frame.
#pragma once

#include <cstdint>

namespace engine {

// The step of a run that does not follow the clock (headless runs, tests): reproducible frames.
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

class Time {
  public:
    double time() const { return scaledTime; }
    double deltaTime() const { return scaledDelta; }
    double unscaledTime() const { return unscaled; }
    double unscaledDeltaTime() const { return unscaledDelta; }
    double timeScale() const { return scale; }
    void SetTimeScale(double value) { scale = value < 0 ? 0 : value; }
    uint64_t frameCount() const { return frames; }

    // Moves time on by one frame of `unscaledSeconds`.
    void Advance(double unscaledSeconds) {
        unscaledDelta = unscaledSeconds;
        scaledDelta = unscaledSeconds * scale;
        unscaled += unscaledDelta;
        scaledTime += scaledDelta;
        ++frames;
    }

    // Waits compare against this slack so that sums of 1/60 steps reach whole seconds.
    static constexpr double kEpsilon = 1e-9;

  private:
    double scaledTime = 0;
    double scaledDelta = 0;
    double unscaled = 0;
    double unscaledDelta = 0;
    double scale = 1;
    uint64_t frames = 0;
};

}  // namespace engine
