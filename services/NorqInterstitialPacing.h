// The pacing rule of rate-controlled interstitials: one may be shown when at least `rate` x 10
// seconds of scaled game time have passed since the last one was shown (since the start of the
// app for the first). The figures are single-precision, as the hub keeps its pacing clock; the
// rate becomes a float before it is multiplied, so no rate overflows. Game time never runs back,
// so a rate of 0 or below lets every one through.
#pragma once

#include <cstdint>
#include <string>

namespace services {

class NorqInterstitialPacing {
  public:
    // `rate`: the hub's INTERSTITIALRATE; `lastShown`: its timeInterstitialShown.
    NorqInterstitialPacing(int32_t rate, float lastShown) : rate(rate), lastShown(lastShown) {}

    // The least time between two rate-controlled interstitials, in seconds.
    float MinimumGap() const { return static_cast<float>(rate) * 10.0f; }
    // The time since the last one at game time `now`.
    float SinceLast(float now) const { return now - lastShown; }
    bool Allows(float now) const { return SinceLast(now) >= MinimumGap(); }

    // A figure as the pacing's log lines write it: the general decimal format with at most 7
    // significant digits (50, 12.5, 0.1).
    static std::string Figure(float seconds);

  private:
    int32_t rate;
    float lastShown;
};

}  // namespace services
