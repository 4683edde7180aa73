/*
 * Sits between the mediation agent and the ad host: requests and shows go out to the agent, and
 * its events come back through handlers that update the flags and report to the host. For
 * interstitials and videos alike, a request sets the requested flag, a load result clears it and
 * sets or clears the loaded flag, and a show clears both. Agent and host are looked up at each
 * use, and either may be missing; the flags change even then.
 */
#include "services/NorqIronSourceImplementation.h"

#include "sdk/MediationAgent.h"
#include "services/Norq.h"
#include "services/NorqAdNetworkHost.h"
#include "services/NorqGame.h"

namespace services {

sdk::MediationAgent* NorqIronSourceImplementation::Agent() {
    return sdk::MediationAgent::Current();
}

void NorqIronSourceImplementation::OnEnable() {
    Subscribe();
}

// Called both on enabling and from InitializeAdNetwork, because either moment may be the first at
// which an agent exists.
void NorqIronSourceImplementation::Subscribe() {
    sdk::MediationAgent* agent = Agent();
    if (!agent) return;
    // Subscribing again from this component replaces its earlier handlers.
    sdk::MediationEvents& e = agent->events;
    e.interstitialReady.Subscribe(*this, [this] { InterstitialAdReadyEvent(); });
    e.interstitialLoadFailed.Subscribe(
        *this, [this](sdk::AdError error) { InterstitialAdLoadFailedEvent(error); });
    e.interstitialShowSucceeded.Subscribe(*this, [this] { InterstitialAdShowSucceededEvent(); });
    e.interstitialShowFailed.Subscribe(
        *this, [this](sdk::AdError error) { InterstitialAdShowFailedEvent(error); });
    e.interstitialClicked.Subscribe(*this, [this] { InterstitialAdClickedEvent(); });
    e.interstitialOpened.Subscribe(*this, [this] { InterstitialAdOpenedEvent(); });
    e.interstitialClosed.Subscribe(*this, [this] { InterstitialAdClosedEvent(); });
    e.rewardedVideoOpened.Subscribe(*this, [this] { RewardedVideoAdOpenedEvent(); });
    e.rewardedVideoClosed.Subscribe(*this, [this] { RewardedVideoAdClosedEvent(); });
    e.rewardedVideoAvailabilityChanged.Subscribe(
        *this, [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); });
    e.rewardedVideoStarted.Subscribe(*this, [this] { RewardedVideoAdStartedEvent(); });
    e.rewardedVideoEnded.Subscribe(*this, [this] { RewardedVideoAdEndedEvent(); });
    e.rewardedVideoRewarded.Subscribe(
        *this, [this](sdk::RewardPlacement placement) { RewardedVideoAdRewardedEvent(placement); });
    e.rewardedVideoShowFailed.Subscribe(
        *this, [this](sdk::AdError error) { RewardedVideoAdShowFailedEvent(error); });
}

void NorqIronSourceImplementation::OnApplicationPause(bool paused) {
    if (sdk::MediationAgent* agent = Agent()) agent->OnApplicationPause(paused);
}

void NorqIronSourceImplementation::InitializeAdNetwork() {
    appKey = appKeyAndroid;
    sdk::MediationAgent* agent = Agent();
    if (!agent) return;
    Subscribe();  // the agent may have been created after this adapter was enabled
    NorqAdNetworkHost* host = Host();
    // Consent goes to the agent before Init, so the agent knows the answer when it starts. Without
    // a host it is passed as false.
    agent->SetConsent(host && host->USERCONSENT());
    agent->Init(appKey);
    agent->ValidateIntegration();
}

void NorqIronSourceImplementation::RequestBanner() {
    // Only the banner request checks the showAds flag in this adapter; interstitial and video
    // requests do not look at it.
    if (!NorqGame::Instance().showAds()) return;
    if (sdk::MediationAgent* agent = Agent())
        agent->LoadBanner(sdk::BannerSize::Smart, bannerPosition);
}

void NorqIronSourceImplementation::DestroyBanner() {
    if (sdk::MediationAgent* agent = Agent()) agent->DestroyBanner();
}

void NorqIronSourceImplementation::RequestInterstitial() {
    // One request at a time: further calls do nothing until a load result, a show or a close
    // clears the flag.
    if (interstitialRequested) return;
    Norq::Log("IronSource Interstitial Requested");
    if (sdk::MediationAgent* agent = Agent()) agent->LoadInterstitial();
    interstitialRequested = true;
    interstitialLoaded = false;
}

void NorqIronSourceImplementation::ShowInterstitialAd() {
    Norq::Log("IronSource Interstitial Show");
    if (sdk::MediationAgent* agent = Agent()) agent->ShowInterstitial();
    interstitialRequested = false;
    interstitialLoaded = false;
}

void NorqIronSourceImplementation::RequestVideoAd() {
    if (videoRequested) return;
    Norq::Log("IronSource Video Requested");
    // Nothing is asked of the agent here. The call only notes that a video is wanted;
    // `videoLoaded` turns true when the agent reports availability.
    videoRequested = true;
    videoLoaded = false;
}

void NorqIronSourceImplementation::ShowVideoAd() {
    Norq::Log("IronSource Video Show");
    // Comes before the agent call, so that an event raised during that call finds this show
    // already counted.
    CountVideoShow();
    if (sdk::MediationAgent* agent = Agent()) agent->ShowRewardedVideo();
    videoRequested = false;
    videoLoaded = false;
}

void NorqIronSourceImplementation::InterstitialAdReadyEvent() {
    Norq::Log("IronSource Interstitial Loaded");
    interstitialRequested = false;
    interstitialLoaded = true;
    if (NorqAdNetworkHost* host = Host()) host->InterstitialLoadSuccess(this);
}

void NorqIronSourceImplementation::InterstitialAdLoadFailedEvent(const sdk::AdError&) {
    Norq::Log("IronSource Interstitial Failed");
    interstitialRequested = false;
    interstitialLoaded = false;
    if (NorqAdNetworkHost* host = Host()) host->InterstitialLoadFailed(this);
}

void NorqIronSourceImplementation::InterstitialAdShowFailedEvent(const sdk::AdError&) {
    // A failed show is reported as an ending without completion, so the host still hears that the
    // ad is over. The flags need no change, as ShowInterstitialAd has cleared both.
    if (NorqAdNetworkHost* host = Host()) host->AdEndedWithoutCompletion(this);
}

void NorqIronSourceImplementation::InterstitialAdClosedEvent() {
    interstitialRequested = false;
    interstitialLoaded = false;
    // For an interstitial, closing counts as completion, unlike a rewarded video, where only the
    // reward event reports one.
    if (NorqAdNetworkHost* host = Host()) host->InterstitialCompleted();
}

void NorqIronSourceImplementation::RewardedVideoAdClosedEvent() {
    // Closing does not pay out; a reward that came (or comes) runs the completion on its own.
    if (NorqAdNetworkHost* host = Host()) host->AdEndedWithoutCompletion(this);
}

// Availability can change without a request from this adapter, so the host may get a load result
// it did not ask for. Losing availability is reported as a failed load.
void NorqIronSourceImplementation::RewardedVideoAvailabilityChangedEvent(bool available) {
    NorqAdNetworkHost* host = Host();
    if (available) {
        Norq::Log("IronSource Video Loaded");
        videoRequested = false;
        videoLoaded = true;
        if (host) host->VideoAdLoadSuccess(this);
    } else {
        Norq::Log("IronSource Video Failed");
        videoRequested = false;
        videoLoaded = false;
        if (host) host->VideoAdLoadFailed(this);
    }
}

void NorqIronSourceImplementation::RewardedVideoAdRewardedEvent(const sdk::RewardPlacement&) {
    // Passes the show that the reward belongs to along with the adapter, so the host can tell one
    // show from another.
    if (NorqAdNetworkHost* host = Host()) host->VideoAdCompleted(this, RewardedShow());
}

void NorqIronSourceImplementation::RewardedVideoAdShowFailedEvent(const sdk::AdError&) {
    // A failed show goes to the host with the number of shows started, while a plain close uses
    // AdEndedWithoutCompletion and carries no number.
    if (NorqAdNetworkHost* host = Host()) host->VideoAdEndedUnrewarded(this, VideoShowsStarted());
}

}  // namespace services
