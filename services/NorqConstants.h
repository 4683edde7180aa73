// The service library's name constants: ad network names, analytics event names, ad formats and
// event outcomes. They are the vocabulary of the hub's analytics hooks, which have no effect, so
// none of them reaches a file, a peer or the screen.
#pragma once

#include <string_view>

namespace services {

struct NorqConstants {
    // Ad networks.
    static constexpr std::string_view NORQADNETWORK = "NorqAdNetwork";
    static constexpr std::string_view CHARTBOOST = "Chartboost";
    static constexpr std::string_view ADMOB = "Admob";
    static constexpr std::string_view UNITY = "Unity";
    static constexpr std::string_view VUNGLE = "Vungle";
    static constexpr std::string_view ADCOLONY = "AdColony";
    static constexpr std::string_view APPLOVIN = "AppLovin";
    static constexpr std::string_view IRONSOURCE = "IronSource";

    // Events. The PRIORITYFETCHED names share the TEMPLATEDFETCHED values.
    static constexpr std::string_view REWARDEDVIDEOCOMPLETED = "RewardedVideoCompleted";
    static constexpr std::string_view REWARDEDVIDEOSHOWN = "RewardedVideoShown";
    static constexpr std::string_view CROSSPROMO = "CrossPromo";
    static constexpr std::string_view RATE = "Rate";
    static constexpr std::string_view INTERSTITIALTEMPLATEDFETCHED = "InterstitialTemplateFetched";
    static constexpr std::string_view INTERSTITIALPRIORITYFETCHED = "InterstitialTemplateFetched";
    static constexpr std::string_view REWARDEDVIDEOTEMPLATEDFETCHED =
        "RewardedVideoTemplateFetched";
    static constexpr std::string_view REWARDEDVIDEOPRIORITYFETCHED = "RewardedVideoTemplateFetched";
    static constexpr std::string_view DEFAULTINTERSTITIALTEMPLATEDLOADED =
        "DefaultInterstitialTemplateLoaded";
    static constexpr std::string_view DEFAULTREWARDEDVIDEOTEMPLATEDLOADED =
        "DefaultRewardedVideoTemplateLoaded";
    static constexpr std::string_view BANNERCLICKED = "BannerClicked";
    static constexpr std::string_view ASKEDTORATE = "AskedToRate";

    // Ad formats.
    static constexpr std::string_view BANNER = "Banner";
    static constexpr std::string_view VIDEO = "Video";
    static constexpr std::string_view INTERSTITIAL = "Interstitial";
    static constexpr std::string_view REWARDEDVIDEO = "RewardedVideo";
    static constexpr std::string_view FORCEDINTERSTITIAL = "ForcedInterstitial";
    static constexpr std::string_view FORCEDREWARDEDVIDEO = "ForcedRewardedVideo";

    // Event outcomes.
    static constexpr std::string_view REQUESTED = "Requested";
    static constexpr std::string_view LOADED = "Loaded";
    static constexpr std::string_view FAILED = "Failed";
    static constexpr std::string_view SHOWN = "Shown";
    static constexpr std::string_view COMPLETED = "Completed";
    static constexpr std::string_view SKIPPED = "Skipped";
    static constexpr std::string_view CLICKED = "Clicked";
    static constexpr std::string_view WILLING = "Willing";
    static constexpr std::string_view REMIND = "Remind";
    static constexpr std::string_view DECLINED = "Declined";
    static constexpr std::string_view HIDDEN = "HIDDEN";
};

}  // namespace services
