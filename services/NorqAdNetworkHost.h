// What an ad network adapter needs of the hub on its object: the player's consent, the result
// calls of the mediation, and resuming the audio that an ad paused. The hub component implements
// it; tests can put a recording host on the adapter's object instead.
//
// Rewarded shows are numbered by their adapter from 1, in the order the adapter started them
// (BasicAdNetwork::VideoShowsStarted). A reward or a final ending names the show it belongs to,
// so the hub can pay each show it started once and nothing for any other show.
#pragma once

namespace services {

class BasicAdNetwork;

class NorqAdNetworkHost {
  public:
    virtual ~NorqAdNetworkHost() = default;

    virtual bool USERCONSENT() const = 0;
    virtual void InterstitialLoadSuccess(BasicAdNetwork* p_adNetworkImplement) = 0;
    virtual void InterstitialLoadFailed(BasicAdNetwork* p_adNetworkImplement) = 0;
    virtual void InterstitialCompleted() = 0;
    virtual void VideoAdLoadSuccess(BasicAdNetwork* p_adNetworkImplement) = 0;
    virtual void VideoAdLoadFailed(BasicAdNetwork* p_adNetworkImplement) = 0;
    // The reward of the adapter's rewarded show number `show` was earned.
    virtual void VideoAdCompleted(BasicAdNetwork* p_adNetworkImplement, int show) = 0;
    // The adapter's rewarded show number `show` ended for good without its reward (it failed to
    // show, or it was skipped where a skip is final): it will never pay; its audio comes back.
    virtual void VideoAdEndedUnrewarded(BasicAdNetwork* p_adNetworkImplement, int show) = 0;
    // An ad ended without its completion (an interstitial failed to show, a rewarded video was
    // closed, possibly before a reward still to come): the audio paused for it comes back; no
    // action runs.
    virtual void AdEndedWithoutCompletion(BasicAdNetwork* p_adNetworkImplement) = 0;
};

}  // namespace services
