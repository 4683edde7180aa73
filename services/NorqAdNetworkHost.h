// What an ad network adapter needs of the hub on its object: the player's consent, the six
// result calls of the mediation, and resuming the audio that an ad paused. The hub component
// implements it; tests can put a recording host on the adapter's object instead.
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
    virtual void VideoAdCompleted(BasicAdNetwork* p_adNetworkImplement) = 0;
    // An ad ended without its completion (failed to show, skipped, closed before its reward):
    // the audio paused for it comes back; no action runs.
    virtual void AdEndedWithoutCompletion(BasicAdNetwork* p_adNetworkImplement) = 0;
};

}  // namespace services
