// A small child at the screen, for tests of what a child must not pass by chance: seeded random
// taps and holds anywhere on the screen, through a scripted input source. Each action is one of
//  - a tap: a mouse click or a finger's tap, let go 1 to 3 frames after the press;
//  - a hold: a press held 0.3 to 2 s, drifting a few pixels a frame as a small hand does;
//  - two fingers at two places, held together 0.3 to 2 s.
// Positions are uniform over the whole screen. An action is cut short (let go in the next frame)
// once `stop` turns true after its press, so a try that ends early costs no frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/InputSourceScripted.h"

namespace testsupport {

class RandomTapper {
  public:
    RandomTapper(engine::InputSourceScripted& script, uint32_t seed,
                 engine::Vec2 screen = {1280, 720})
        : script(script), random(seed), screen(screen) {}

    // One random action; `frame` runs one frame of the game.
    void Act(const std::function<void()>& frame, const std::function<bool()>& stop) {
        const double kind = Uniform(0, 1);
        if (kind < 0.55) {
            ++taps;
            Press({Somewhere()}, Frames(1, 3), false, frame, stop);
        } else if (kind < 0.85) {
            ++holds;
            Press({Somewhere()}, Frames(18, 120), true, frame, stop);
        } else {
            ++twoFingerHolds;
            Press({Somewhere(), Somewhere()}, Frames(18, 120), false, frame, stop);
        }
    }

    int taps = 0;
    int holds = 0;
    int twoFingerHolds = 0;

  private:
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    int Frames(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    engine::Vec2 Somewhere() {
        return {static_cast<float>(Uniform(0, screen.x)), static_cast<float>(Uniform(0, screen.y))};
    }
    engine::Vec2 OnScreen(engine::Vec2 p) const {
        return {std::clamp(p.x, 0.0f, screen.x - 1), std::clamp(p.y, 0.0f, screen.y - 1)};
    }

    // Presses at every point at once (one finger each; a single press is the mouse's half the
    // time), keeps them down for `frames` frames and lets go.
    void Press(std::vector<engine::Vec2> points, int frames, bool drift,
               const std::function<void()>& frame, const std::function<bool()>& stop) {
        const bool mouse = points.size() == 1 && Uniform(0, 1) < 0.5;
        auto queue = [&](engine::TouchPhase phase) {
            for (size_t i = 0; i < points.size(); ++i) {
                if (mouse) {
                    if (phase == engine::TouchPhase::Began)
                        script.QueueDown(script.NextFrame(), points[i]);
                    else if (phase == engine::TouchPhase::Ended)
                        script.QueueUp(script.NextFrame(), points[i]);
                    else
                        script.QueueMove(script.NextFrame(), points[i]);
                } else {
                    script.QueueTouch(script.NextFrame(), static_cast<int>(i) + 1, phase,
                                      points[i]);
                }
            }
        };
        queue(engine::TouchPhase::Began);
        frame();
        for (int held = 1; held < frames && !stop(); ++held) {
            if (drift) {
                for (engine::Vec2& p : points)
                    p = OnScreen(p + engine::Vec2{static_cast<float>(Uniform(-3, 3)),
                                                  static_cast<float>(Uniform(-3, 3))});
                queue(engine::TouchPhase::Moved);
            }
            frame();
        }
        queue(engine::TouchPhase::Ended);
        frame();
    }

    engine::InputSourceScripted& script;
    std::mt19937 random;
    engine::Vec2 screen;
};

}  // namespace testsupport
