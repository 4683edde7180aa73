/*
 * Turns an SDK that has to be asked into load, failure and completion reports for the hub. A
 * request only sets a flag; the polling routine finds the placement ready, clears the flag and
 * reports, or shows a forced video directly. Rewarded shows go through ShowRewarded, which numbers
 * them, and their results return through HandleShowResult with that number. The SDK and the host
 * are looked up at each use and either may be absent.
 */
#include "services/NorqUnityAdsImplementation.h"

#include "sdk/MetaData.h"
#include "services/Norq.h"
#include "services/NorqAdNetworkHost.h"

namespace services {

namespace {
constexpr double kPollSeconds = 0.1;  // the wait between polls
constexpr float kPollStep = 0.1f;     // what each unready poll adds to the counter
constexpr float kTimeOut = 4.0f;
}  // namespace

sdk::VideoAds* NorqUnityAdsImplementation::Ads() {
    return sdk::VideoAds::Current();
}

void NorqUnityAdsImplementation::InitializeAdNetwork() {
    if (sdk::VideoAds* ads = Ads()) {
        NorqAdNetworkHost* host = Host();
        sdk::MetaData gdpr("gdpr");
        // Consent is handed over before Initialize, so the SDK starts with it already set; without
        // a host it counts as declined.
        gdpr.Set("consent", host && host->USERCONSENT() ? "true" : "false");
        ads->SetMetaData(gdpr);
        ads->Initialize(ANDROIDID, TEST_MODE);
    }
    // Started even without an SDK, so requests still time out and the hub hears of the failure.
    // Each call starts one more loop, and a second loop would make the time-outs run twice as
    // fast.
    StartRoutine(UnityAdsCheckLoop());
}

void NorqUnityAdsImplementation::RequestVideoAd() {
    if (videoRequested) return;
    Norq::Log("UnityAds Video Requested");
    videoRequested = true;
}

void NorqUnityAdsImplementation::RequestInterstitial() {
    if (interstitialRequested) return;
    Norq::Log("UnityAds Interstitial Requested");
    interstitialRequested = true;
}

void NorqUnityAdsImplementation::ShowRewarded() {
    // Counted before the SDK is looked up, so a show takes a number even when nothing can be
    // shown. The callback keeps its own copy, so a later show cannot change which one this result
    // names.
    const int show = CountVideoShow();
    if (sdk::VideoAds* ads = Ads()) {
        ads->Show(
            rewardedVideoPlacementString,
            [self = engine::Ref<NorqUnityAdsImplementation>(this), show](sdk::ShowResult result) {
                if (self) self->HandleShowResult(result, show);
            });
    }
}

void NorqUnityAdsImplementation::ShowVideoAd() {
    Norq::Log("UnityAds Video Show");
    ShowRewarded();
    videoRequested = false;
    videoLoaded = false;
}

void NorqUnityAdsImplementation::ShowForcedVideoAd() {
    // With a request open or a video loaded the call does nothing, so an ordinary request is never
    // turned into a forced one.
    if (videoRequested || videoLoaded) return;
    Norq::Log("UnityAds Video Forced");
    videoForced = true;
    // Nothing is shown yet: the open request makes the poll look for the placement and show it
    // there.
    videoRequested = true;
    videoLoaded = false;
}

void NorqUnityAdsImplementation::ShowInterstitialAd() {
    Norq::Log("UnityAds Interstitial Show");
    if (sdk::VideoAds* ads = Ads()) ads->Show(videoPlacementString);
    interstitialRequested = false;
    interstitialLoaded = false;
    if (NorqAdNetworkHost* host = Host()) host->InterstitialCompleted();
}

void NorqUnityAdsImplementation::HandleShowResult(sdk::ShowResult result, int show) {
    NorqAdNetworkHost* host = Host();
    if (result != sdk::ShowResult::Finished) {
        if (host) host->VideoAdEndedUnrewarded(this, show);
        return;
    }
    Norq::Log("Unity Ads Video Completed");
    videoRequested = false;
    videoLoaded = false;
    videoForced = false;
    if (host) host->VideoAdCompleted(this, show);
}

engine::Routine NorqUnityAdsImplementation::UnityAdsCheckLoop() {
    while (true) {
        // Waits first, so the earliest poll comes 0.1 s after initialisation.
        co_await engine::WaitForSeconds(kPollSeconds);
        PollPlacements();
    }
}

void NorqUnityAdsImplementation::PollPlacements() {
    sdk::VideoAds* ads = Ads();
    if (videoRequested) {
        videoLoaded = ads && ads->IsReady(rewardedVideoPlacementString);
        if (videoLoaded) {
            timeOut = 0;
            // Clearing the request stops the polling, so one request reports success once.
            videoRequested = false;
            videoLoaded = true;
            if (videoForced) {
                Norq::Log("Unity Video Forced Show");
                ShowRewarded();
            } else {
                Norq::Log("Unity Video Loaded");
                if (NorqAdNetworkHost* host = Host()) host->VideoAdLoadSuccess(this);
            }
        } else {
            timeOut += kPollStep;
            if (timeOut >= kTimeOut) {
                Norq::Log("Unity Video Failed Timed Out");
                videoLoaded = false;
                // The request stays open but is no longer forced: a placement that becomes ready
                // later is reported as loaded and not shown unasked.
                videoForced = false;
                timeOut = 0;
                if (NorqAdNetworkHost* host = Host()) host->VideoAdLoadFailed(this);
            }
        }
    }
    // Independent of the video branch and with its own counter, so one poll can report on both
    // kinds.
    if (interstitialRequested) {
        interstitialLoaded = ads && ads->IsReady(videoPlacementString);
        if (interstitialLoaded) {
            timeOutInterstitial = 0;
            interstitialRequested = false;
            interstitialLoaded = true;
            Norq::Log("Unity Interstitial Loaded");
            if (NorqAdNetworkHost* host = Host()) host->InterstitialLoadSuccess(this);
        } else {
            timeOutInterstitial += kPollStep;
            if (timeOutInterstitial >= kTimeOut) {
                Norq::Log("Unity Interstitial Failed Timed Out");
                timeOutInterstitial = 0;
                interstitialLoaded = false;
                if (NorqAdNetworkHost* host = Host()) host->InterstitialLoadFailed(this);
            }
        }
    }
}

}  // namespace services
