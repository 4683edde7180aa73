// A full-screen house ad of an ad SDK stand-in: what the player sees instead of a network's
// interstitial or rewarded video. It covers the whole screen, counts down its running time in
// unscaled seconds (a native ad does not stop with the game's time scale) and has a close button
// in the top right corner (at least kMinCloseSide px square) that works at any time; the back
// key does what that button does. Closing before the countdown has finished is a skip: a
// rewarded video pays out only when its countdown finished.
//
// Geometry is in screen pixels with the origin at the bottom left, for the screen size given.
// The ad holds no pixels; the overlay draws it from these values.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace sdk {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(engine::Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

enum class HouseAdKind { Interstitial, RewardedVideo };

class HouseAd {
  public:
    HouseAd(HouseAdKind kind, std::string network, std::string placement, double seconds);

    HouseAdKind Kind() const { return kind; }
    const std::string& Network() const { return network; }
    const std::string& Placement() const { return placement; }

    void Step(double unscaledSeconds);
    // Ends the countdown at once, as if its time had run out.
    void FinishCountdown() { remaining = 0; }
    double RemainingSeconds() const { return remaining; }
    double TotalSeconds() const { return total; }
    bool CountdownFinished() const { return remaining <= 0; }
    // The countdown as the ad shows it: whole seconds left, rounded up (0 once finished).
    int SecondsShown() const;
    // Seconds stepped since the countdown ended (0 while it runs, and for FinishCountdown).
    double SecondsSinceFinished() const { return sinceFinished; }

    static constexpr float kMinCloseSide = 80;
    static ScreenRect CloseButtonRect(int screenWidth, int screenHeight);

  private:
    HouseAdKind kind;
    std::string network;
    std::string placement;
    double total;
    double remaining;
    double sinceFinished = 0;
};

}  // namespace sdk
