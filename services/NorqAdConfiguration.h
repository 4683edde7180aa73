// One answer of the configuration server as a plain value: what its advertising document says,
// read in the document's order by Parse and applied to the hub in one place
// (NorqUtilities::ApplyAdConfiguration).
//
// Reading stops at the first required element that is missing or malformed (`stoppedAt` names
// it): what was read before it is in the value, nothing after it is. The required elements are
// "interstitialRateGameOver" and "showCrossPromo", and, when the promotion is switched on, every
// promotion element. A value is present when its element was read; the priority patterns are
// read only once the rate was (an absent pattern then means the document has none), and the
// promotion's consistency only once its placement and game texts were.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/CrossPromoAdType.h"
#include "services/CrossPromoGame.h"

namespace services {

struct NorqAdConfiguration {
    // A comma-separated list, every piece exactly as written (blanks and empty pieces kept).
    using List = std::vector<std::string>;

    // The promotion, present when "showCrossPromo" is exactly "1".
    struct Promotion {
        // Written out: a nested type's member initializers leave it not yet default
        // constructible inside its class for clang, which the optional below needs.
        Promotion() {}
        // "crossPromoAdType" mapped to its placement; BannerBottom for a name outside the ten.
        CrossPromoAdType placement = CrossPromoAdType::BannerBottom;
        // Name, Bundle, appID, ImageURL and videoName from the document; no picture yet.
        CrossPromoGame game;
        // "isConsistent" is 1: the promotion stays when a screen hides it.
        std::optional<bool> consistent;
    };

    std::optional<List> testDeviceIds;        // "AdmobTestDevices"
    std::optional<List> bannerPattern;        // "bannerPriorityPattern"
    std::optional<int32_t> interstitialRate;  // "interstitialRateGameOver"
    std::optional<List> interstitialPattern;  // "interstitialPriorityPattern"
    std::optional<List> videoPattern;         // "videoPriorityPattern"
    std::optional<Promotion> promotion;
    std::string stoppedAt;  // the element reading stopped at; empty when the document is whole

    bool Complete() const { return stoppedAt.empty(); }

    // The document's text read into a value; none when it is not a well-formed XML document
    // (the reader logged why).
    static std::optional<NorqAdConfiguration> Parse(std::string_view xmlText);
};

}  // namespace services
