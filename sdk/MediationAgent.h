// Stand-in for the ad mediation SDK: banners, interstitials and rewarded videos, with results
// delivered as events (MediationTypes.h). It is the single agent object the mediation adapter
// talks to, reached through Current(); it serves house ads made for this game instead of real
// ones.
//
// Behaviour, as an adapter sees it:
//  - Nothing loads before Init. Init with an app key starts loading rewarded videos by itself
//    and reports their availability: an availability event after each first load attempt and
//    whenever the availability changes. After no fill it tries again after the retry time; after
//    a rewarded video was shown it loads the next one.
//  - LoadInterstitial answers after the load latency with the ready or the load-failed event
//    (chance of fill: the fill rate). A second load while one is under way is ignored; a load
//    while one is ready answers ready again.
//  - ShowInterstitial / ShowRewardedVideo put a full-screen house ad up at once (HouseAd.h) and
//    send opened / show succeeded (interstitial) or availability false, opened, started
//    (rewarded) at the next step. The rewarded video sends ended and rewarded when its countdown
//    finishes, closed when the player closes it. Show with nothing loaded, or while an ad is up,
//    sends show failed.
//  - LoadBanner shows a banner at its position after the load latency (or tries again after the
//    retry time when there was no fill); DestroyBanner removes it.
//  - Without Init, or after Init with an empty key (logged once), every load fails with
//    NotInitialized and no banner shows.
//
// Answers never arrive inside the call that asked: they come from Step, which the frame loop
// calls once per frame with the unscaled frame time (native ads do not stop with the game's time
// scale). Presses on the house ad or the banner are taken by HandlePress and never reach the
// game. Main thread only. What it shares with the video-ads stand-in (the tuning, the journal,
// Current(), the frame hook) is StandIn's. AdOverlay draws it, NativeViewInput gives it its
// presses.
#pragma once

#include <optional>
#include <string>

#include "sdk/HouseAd.h"
#include "sdk/MediationTypes.h"
#include "sdk/StandIn.h"

namespace sdk {

class MediationAgent : public StandIn<MediationAgent> {
  public:
    explicit MediationAgent(const StandInConfig& config = {}, engine::Engine* engine = nullptr);

    MediationEvents events;

    // Operations of the SDK.
    void SetConsent(bool consent);
    void Init(const std::string& appKey);
    void ValidateIntegration();
    void LoadBanner(BannerSize size, BannerPosition position);
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void OnApplicationPause(bool paused);
    bool IsInterstitialReady() const { return interstitial == LoadState::Ready; }
    bool IsRewardedVideoAvailable() const { return rewarded == LoadState::Ready; }

    // What the game set and what is on screen (tests, the overlay).
    const std::string& AppKey() const { return appKey; }
    std::optional<bool> Consent() const { return consent; }
    bool IsPaused() const { return paused; }
    bool IsBannerVisible() const { return banner == BannerState::Visible; }
    bool IsBannerRequested() const { return banner != BannerState::None; }
    BannerSize BannerSizeShown() const { return bannerSize; }
    BannerPosition BannerPositionShown() const { return bannerPosition; }
    // The banner's place on screen; an empty rectangle while no banner is visible.
    ScreenRect BannerRect() const;
    const HouseAd* ShowingAd() const { return showing ? &*showing : nullptr; }

    // Frame loop: moves loads and the house ad on; called by the engine hook when attached.
    void Step(double unscaledSeconds);
    // A press on the screen. True when it landed on the house ad or the banner (it is taken
    // there and must not reach the game); a press on the close button closes the house ad.
    bool HandlePress(engine::Vec2 screenPoint);
    // The back key: closes the house ad as its close button would. True when one was shown.
    bool HandleBack();

  private:
    friend class TestControl;
    enum class BannerState { None, Loading, Visible };

    bool CanLoad() const { return initialized && !appKey.empty(); }
    void StartRewardedLoad();
    void ReportAvailability(bool available);
    void FinishInterstitialLoad(bool filled);
    void SetInterstitial(LoadState state);
    void SetRewarded(LoadState state);
    void StartBannerLoad();
    // Ends the house ad: closed (by the player or a test) or failed while showing.
    void CloseShowingAd();
    void FailShowingAd();
    void DeliverOpenEvents();
    void PayOutIfDue();

    std::optional<bool> consent;
    std::string appKey;
    bool paused = false;

    LoadState interstitial = LoadState::Idle;
    StandInScheduler::Token interstitialLoad = 0;
    LoadState rewarded = LoadState::Idle;
    StandInScheduler::Token rewardedLoad = 0;
    std::optional<bool> reportedAvailability;

    BannerState banner = BannerState::None;
    BannerSize bannerSize = BannerSize::Smart;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    StandInScheduler::Token bannerLoad = 0;

    std::optional<HouseAd> showing;
    StandInScheduler::Token openEvents = 0;
    bool rewardPaid = false;
};

}  // namespace sdk
