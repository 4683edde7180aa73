// Values the ad mediation stand-in passes to its callers: errors, banner sizes and positions, the
// placement of a paid-out rewarded video, and the fourteen events an adapter can subscribe to.
#pragma once

#include <string>

#include "sdk/Event.h"

namespace sdk {

// Why a load or a show did not work. Callers may show the description; codes are stable.
struct AdError {
    enum Code {
        NotInitialized = 1,  // the stand-in was not initialised (or without an app key)
        NoFill = 2,          // the network had no ad to give
        NoAdReady = 3,       // show asked for while nothing was loaded
        AlreadyShowing = 4,  // show asked for while a full-screen ad is up
        ShowFailed = 5,      // the ad failed while showing
    };
    int code = 0;
    std::string description;
    bool operator==(const AdError&) const = default;
};

enum class BannerSize { Smart, Standard };
// Numbered as the game's settings number them.
enum class BannerPosition { Top = 1, Bottom = 2 };

struct RewardPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
    bool operator==(const RewardPlacement&) const = default;
};

struct MediationEvents {
    Event<> interstitialReady;
    Event<AdError> interstitialLoadFailed;
    Event<> interstitialShowSucceeded;
    Event<AdError> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialOpened;
    Event<> interstitialClosed;
    Event<> rewardedVideoOpened;
    Event<> rewardedVideoClosed;
    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoStarted;
    Event<> rewardedVideoEnded;
    Event<RewardPlacement> rewardedVideoRewarded;
    Event<AdError> rewardedVideoShowFailed;
};

}  // namespace sdk
