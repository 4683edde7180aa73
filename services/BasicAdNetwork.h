// Base of the ad network adapters. The hub's mediation treats every adapter alike through these
// thirteen operations: initialise the network, request and destroy a banner, request and show
// interstitials and rewarded videos (also the forced forms), and ask whether an ad is requested
// or loaded. The base does nothing and answers false; an adapter overrides what its network can
// do. Results come back to the hub on the adapter's own object (NorqAdNetworkHost).
//
// Adapters are told apart by kind, their class: KindName() is the class name that the logs
// show and that the mediation compares. Each adapter numbers the rewarded shows it starts, from
// 1 (VideoShowsStarted); its rewards and final endings name that number (NorqAdNetworkHost).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace services {

class NorqAdNetworkHost;

class BasicAdNetwork : public engine::Component {
  public:
    virtual void InitializeAdNetwork() {}
    virtual void RequestBanner() {}
    virtual void DestroyBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestVideoAd() {}
    virtual void ShowInterstitialAd() {}
    virtual void ShowVideoAd() {}
    virtual void ShowForcedInterstitial() {}
    virtual void ShowForcedVideoAd() {}
    virtual bool IsInterstitialRequested() { return false; }
    virtual bool IsInterstitialLoaded() { return false; }
    virtual bool IsVideoAdRequested() { return false; }
    virtual bool IsVideoAdLoaded() { return false; }

    virtual std::string KindName() const { return "BasicAdNetwork"; }
    // Same class as the other adapter.
    bool IsSameKind(const BasicAdNetwork& other) const;
    // Rewarded shows this adapter has started, forced ones included; the latest show's number.
    int VideoShowsStarted() const { return videoShowsStarted; }

  protected:
    // Counts a rewarded show the adapter starts; the new show's number.
    int CountVideoShow() { return ++videoShowsStarted; }
    // The hub on this adapter's own object; none when the object has no hub.
    NorqAdNetworkHost* Host() const;

  private:
    int videoShowsStarted = 0;
};

}  // namespace services
