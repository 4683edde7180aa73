// Test control of the two ad SDK stand-ins: lets a test fire every event and result in any
// order, whatever state the stand-in is in, and set what the stand-ins hold.
//
// Everything here happens at once, inside the call (the stand-ins' own answers wait for their
// next step). Three kinds of operation:
//  - Fire...: one raw event of the mediation stand-in, with no change of its state.
//  - Make... / Set...: change what a stand-in holds (an interstitial ready, a rewarded video
//    available, a placement ready) and send the event the SDK would send for that change; a
//    load under way is dropped.
//  - FinishShow / SkipShow / FailShow / DeliverShowResult: end the house ad that is up, as the
//    player or the network would. They return false when no house ad of that stand-in is up.
// Either stand-in may be absent; operations on an absent one do nothing (and return false).
#pragma once

#include <string>

#include "sdk/MediationAgent.h"
#include "sdk/VideoAds.h"

namespace sdk {

class TestControl {
  public:
    TestControl(MediationAgent* mediation, VideoAds* videoAds)
        : mediation(mediation), videoAds(videoAds) {}

    // Raw mediation events.
    void FireInterstitialReady();
    void FireInterstitialLoadFailed(AdError error = {AdError::NoFill, "no fill"});
    void FireInterstitialShowSucceeded();
    void FireInterstitialShowFailed(AdError error = {AdError::ShowFailed, "show failed"});
    void FireInterstitialClicked();
    void FireInterstitialOpened();
    void FireInterstitialClosed();
    void FireRewardedVideoOpened();
    void FireRewardedVideoClosed();
    void FireRewardedVideoAvailabilityChanged(bool available);
    void FireRewardedVideoStarted();
    void FireRewardedVideoEnded();
    void FireRewardedVideoRewarded(RewardPlacement placement = {});
    void FireRewardedVideoShowFailed(AdError error = {AdError::ShowFailed, "show failed"});

    // Mediation state, with the event that reports it.
    void MakeInterstitialAvailable();    // ready, then the ready event
    void MakeInterstitialUnavailable();  // not ready, then the load-failed event (no fill)
    void SetRewardedVideoAvailable(bool available);  // state, then the availability event

    // Video-ads state (polled, so no event).
    void SetPlacementReady(const std::string& placement, bool ready);

    // Ending the house ad that is up.
    // Runs its countdown out, then closes it: interstitial closed; rewarded video ended,
    // rewarded, closed; video-ads result Finished.
    bool FinishShow();
    // Closes it before the countdown ends: interstitial closed; rewarded video closed without a
    // reward; video-ads result Skipped.
    bool SkipShow();
    // It fails while showing: show failed event; video-ads result Failed.
    bool FailShow();
    // Ends the video-ads house ad with the given result.
    bool DeliverShowResult(ShowResult result);
    // A press at the centre of the house ad's close button, as the player would make it.
    bool PressCloseButton();

    bool IsShowing() const;

  private:
    MediationAgent* mediation;
    VideoAds* videoAds;
};

}  // namespace sdk
