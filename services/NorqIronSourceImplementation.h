// Adapter over the ad mediation SDK (the stand-in sdk::MediationAgent): banners, interstitials
// and rewarded videos, with results delivered as events. It subscribes its fourteen handlers in
// its enable hook and keeps four flags: interstitial requested / loaded, video requested /
// loaded. Rewarded videos are loaded by the SDK on its own after initialisation, so a video
// request only sets the flag; every availability event counts, asked for or not.
//
// Rewarded shows are numbered (BasicAdNetwork). The SDK's events carry no show, so a reward
// belongs to the latest show that has opened (or the latest show when none has reported opening
// yet): a reward that arrives after the next show was asked for but before it opened is the
// earlier show's, late. A show failure belongs to the latest show.
//
// Failures: load failures go to the hub, which falls through to the next network. A show that
// fails ends that show unrewarded; a rewarded video closed before its reward only resumes the
// audio paused for it (the SDK may still send the reward after the close). Without an SDK agent
// every SDK call does nothing.
#pragma once

#include <string>

#include "sdk/MediationTypes.h"
#include "services/BasicAdNetwork.h"

namespace sdk {
class MediationAgent;
}

namespace services {

class NorqIronSourceImplementation : public BasicAdNetwork {
  public:
    std::string appKeyAndroid;
    std::string appKeyIOS;  // not used
    std::string appKey;
    bool interstitialRequested = false;
    bool interstitialLoaded = false;
    bool videoRequested = false;
    bool videoLoaded = false;
    sdk::BannerPosition bannerPosition = sdk::BannerPosition::Bottom;

    void InitializeAdNetwork() override;
    void RequestBanner() override;
    void DestroyBanner() override;
    void RequestInterstitial() override;
    void RequestVideoAd() override;
    void ShowInterstitialAd() override;
    void ShowVideoAd() override;
    bool IsInterstitialRequested() override { return interstitialRequested; }
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    bool IsVideoAdRequested() override { return videoRequested; }
    bool IsVideoAdLoaded() override { return videoLoaded; }
    std::string KindName() const override { return "NorqIronSourceImplementation"; }

    // SDK event handlers.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const sdk::AdError& error);
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const sdk::AdError& error);
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent() { MarkShowOpened(); }
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent() { MarkShowOpened(); }
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(const sdk::RewardPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const sdk::AdError& error);

  protected:
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

  private:
    static sdk::MediationAgent* Agent();
    void Subscribe();
    void MarkShowOpened() { openedShow = VideoShowsStarted(); }
    // The show a reward event belongs to.
    int RewardedShow() const { return openedShow > 0 ? openedShow : VideoShowsStarted(); }

    int openedShow = 0;  // the latest show that reported opening; 0: none yet
};

}  // namespace services
