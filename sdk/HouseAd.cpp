#include "sdk/HouseAd.h"

#include <algorithm>
#include <cmath>

namespace sdk {

namespace {
constexpr double kEpsilon = 1e-9;
}

HouseAd::HouseAd(HouseAdKind kind, std::string network, std::string placement, double seconds)
    : kind(kind),
      network(std::move(network)),
      placement(std::move(placement)),
      total(std::max(0.0, seconds)),
      remaining(total) {}

void HouseAd::Step(double unscaledSeconds) {
    if (unscaledSeconds <= 0) return;
    if (remaining <= 0) {
        sinceFinished += unscaledSeconds;
        return;
    }
    remaining -= unscaledSeconds;
    if (remaining <= kEpsilon) {
        sinceFinished = std::max(0.0, -remaining);
        remaining = 0;
    }
}

int HouseAd::SecondsShown() const {
    return remaining <= 0 ? 0 : static_cast<int>(std::ceil(remaining - kEpsilon));
}

ScreenRect HouseAd::CloseButtonRect(int screenWidth, int screenHeight) {
    // A square of a tenth of the shorter side, at least 80 px so a small finger finds it, set in
    // from the corner by a quarter of its size.
    float side =
        std::max(kMinCloseSide, 0.1f * static_cast<float>(std::min(screenWidth, screenHeight)));
    float margin = side * 0.25f;
    return ScreenRect{static_cast<float>(screenWidth) - side - margin,
                      static_cast<float>(screenHeight) - side - margin, side, side};
}

}  // namespace sdk
