// Adapter over the video-ads SDK (the stand-in sdk::VideoAds): interstitials and rewarded videos
// by placement name. The SDK reports nothing by itself, so a routine started at initialisation
// polls the requested placements every 0.1 s of game time for the whole life of the adapter.
// A request that stays unready counts up in steps of 0.1 (single precision); when the count
// reaches 4.0, on the 41st unready poll, the hub hears a load failure, the count restarts and
// the request stays open, so a later ready poll still reports success.
//
// A forced rewarded video is shown the moment it becomes ready, without a load success. An
// interstitial counts as completed the moment it is shown. Rewarded shows, forced ones included,
// are numbered (BasicAdNetwork) and each show's one result names its show. Only a finished
// rewarded video pays out; a skipped or failed one ends its show unrewarded for good (the SDK
// answers once). Without an SDK every SDK call does nothing and no placement is ever ready.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "sdk/VideoAds.h"
#include "services/BasicAdNetwork.h"

namespace services {

class NorqUnityAdsImplementation : public BasicAdNetwork {
  public:
    std::string ANDROIDID;
    std::string IOSID;  // not used
    std::string rewardedVideoPlacementString = "rewardedVideo";
    std::string videoPlacementString = "video";
    bool videoRequested = false;
    bool videoLoaded = false;
    bool interstitialRequested = false;
    bool interstitialLoaded = false;
    bool videoForced = false;
    bool TEST_MODE = false;
    float timeOut = 0;
    float timeOutInterstitial = 0;

    void InitializeAdNetwork() override;
    void RequestInterstitial() override;
    void RequestVideoAd() override;
    void ShowInterstitialAd() override;
    void ShowVideoAd() override;
    void ShowForcedVideoAd() override;
    bool IsInterstitialRequested() override { return interstitialRequested; }
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    bool IsVideoAdRequested() override { return videoRequested; }
    bool IsVideoAdLoaded() override { return videoLoaded; }
    std::string KindName() const override { return "NorqUnityAdsImplementation"; }

    // The result of the latest rewarded show, or of the show numbered `show`.
    void HandleShowResult(sdk::ShowResult result) { HandleShowResult(result, VideoShowsStarted()); }
    void HandleShowResult(sdk::ShowResult result, int show);
    // One poll of the requested placements (what each pass of the routine does after its wait).
    void PollPlacements();

  private:
    engine::Routine UnityAdsCheckLoop();
    static sdk::VideoAds* Ads();
    void ShowRewarded();
};

}  // namespace services
