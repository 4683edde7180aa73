/*
 * Runs separate load cycles for interstitials, rewarded videos and the banner on one scheduler,
 * plus a single slot, showing, that holds the house ad of either full-screen kind. An operation
 * writes itself to the journal, changes state and queues its answer; Step then advances the ad and
 * lets the scheduler deliver what is due. Each pending callback has a token that is 0 when nothing
 * is outstanding, and callbacks clear theirs before doing anything else. Closing or failing an ad
 * empties the slot before the last event fires, and after a rewarded video the next load starts.
 */
#include "sdk/MediationAgent.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace sdk {

namespace {

const char* Text(bool value) {
    return value ? "true" : "false";
}
const char* Text(BannerSize size) {
    return size == BannerSize::Smart ? "Smart" : "Standard";
}
const char* Text(BannerPosition position) {
    return position == BannerPosition::Top ? "Top" : "Bottom";
}

AdError Error(AdError::Code code) {
    switch (code) {
        case AdError::NotInitialized:
            return {code, "mediation stand-in is not initialised"};
        case AdError::NoFill:
            return {code, "no fill"};
        case AdError::NoAdReady:
            return {code, "no ad loaded to show"};
        case AdError::AlreadyShowing:
            return {code, "an ad is already showing"};
        case AdError::ShowFailed:
            return {code, "the ad failed while showing"};
    }
    return {code, "unknown error"};
}
}  // namespace

MediationAgent::MediationAgent(const StandInConfig& tuning, engine::Engine* engine)
    : StandIn(this, tuning, engine) {}

void MediationAgent::SetConsent(bool value) {
    journal.Add("SetConsent", Text(value));
    consent = value;
}

void MediationAgent::Init(const std::string& key) {
    journal.Add("Init", key);
    // A repeated call is journaled but changes nothing, so the first key stays, even an empty one.
    if (initialized) return;
    initialized = true;
    appKey = key;
    if (appKey.empty()) {
        engine::Log::Warning(
            "sdk: the mediation stand-in was initialised without an app key; no ads will load");
        return;
    }
    StartRewardedLoad();
}

void MediationAgent::ValidateIntegration() {
    journal.Add("ValidateIntegration");
    engine::Log::Info(std::string("sdk: mediation stand-in integration ") +
                      (CanLoad() ? "ready" : "not initialised"));
}

void MediationAgent::OnApplicationPause(bool value) {
    journal.Add("OnApplicationPause", Text(value));
    // Only recorded: Step does not look at it, so loads and the countdown go on.
    paused = value;
}

// Interstitials ------------------------------------------------------------------------------

void MediationAgent::SetInterstitial(LoadState state) {
    interstitial = state;
    // Leaving Loading by any route cancels the outstanding load, so its late result cannot
    // overwrite the new state.
    if (state != LoadState::Loading && interstitialLoad) {
        scheduler.Cancel(interstitialLoad);
        interstitialLoad = 0;
    }
}

void MediationAgent::LoadInterstitial() {
    journal.Add("LoadInterstitial");
    if (!CanLoad()) {
        scheduler.After(
            0, [this] { events.interstitialLoadFailed.Fire(Error(AdError::NotInitialized)); });
        return;
    }
    if (interstitial == LoadState::Loading) return;
    if (interstitial == LoadState::Ready) {
        // Readiness is checked again on delivery, because a show between this call and the next
        // step may have used the ad up.
        scheduler.After(0, [this] {
            if (interstitial == LoadState::Ready) events.interstitialReady.Fire();
        });
        return;
    }
    interstitial = LoadState::Loading;
    interstitialLoad = scheduler.After(config.loadLatencySeconds, [this] {
        // Cleared first, or SetInterstitial would try to cancel the callback that is running.
        interstitialLoad = 0;
        FinishInterstitialLoad(scheduler.Roll(config.fillRate));
    });
}

void MediationAgent::FinishInterstitialLoad(bool filled) {
    // The state changes before the event fires, so a handler that shows the ad straight from the
    // ready event finds it Ready.
    SetInterstitial(filled ? LoadState::Ready : LoadState::Idle);
    if (filled)
        events.interstitialReady.Fire();
    else
        events.interstitialLoadFailed.Fire(Error(AdError::NoFill));
}

void MediationAgent::ShowInterstitial() {
    journal.Add("ShowInterstitial");
    if (showing || interstitial != LoadState::Ready) {
        // The error is chosen now and captured by value, so the answer describes the moment of the
        // request; an ad already up takes precedence over nothing being loaded.
        AdError error = Error(showing ? AdError::AlreadyShowing : AdError::NoAdReady);
        scheduler.After(0, [this, error] { events.interstitialShowFailed.Fire(error); });
        return;
    }
    // Showing uses the ad up, so another show needs a new load.
    SetInterstitial(LoadState::Idle);
    showing.emplace(HouseAdKind::Interstitial, "mediation", "DefaultInterstitial",
                    config.adSeconds);
    rewardPaid = false;
    // While this token is set the opening events are still owed: Step holds back the reward and
    // presses do not count as clicks.
    openEvents = scheduler.After(0, [this] { DeliverOpenEvents(); });
}

// Rewarded videos ----------------------------------------------------------------------------

void MediationAgent::SetRewarded(LoadState state) {
    rewarded = state;
    if (state != LoadState::Loading && rewardedLoad) {
        scheduler.Cancel(rewardedLoad);
        rewardedLoad = 0;
    }
}

void MediationAgent::StartRewardedLoad() {
    if (!CanLoad() || rewarded != LoadState::Idle) return;
    rewarded = LoadState::Loading;
    rewardedLoad = scheduler.After(config.loadLatencySeconds, [this] {
        rewardedLoad = 0;
        bool filled = scheduler.Roll(config.fillRate);
        SetRewarded(filled ? LoadState::Ready : LoadState::Idle);
        ReportAvailability(filled);
        if (!filled) {
            // The retry wait shares the load's token while the state is Idle, so SetRewarded
            // cancels it too and StartRewardedLoad passes its own Idle check when the wait ends.
            rewardedLoad = scheduler.After(config.retrySeconds, [this] {
                rewardedLoad = 0;
                StartRewardedLoad();
            });
        }
    });
}

void MediationAgent::ReportAvailability(bool available) {
    // The optional starts empty and an empty one equals neither value, so a first attempt without
    // fill still reports false.
    if (reportedAvailability == available) return;
    reportedAvailability = available;
    events.rewardedVideoAvailabilityChanged.Fire(available);
}

void MediationAgent::ShowRewardedVideo() {
    journal.Add("ShowRewardedVideo");
    if (showing || rewarded != LoadState::Ready) {
        AdError error = Error(showing ? AdError::AlreadyShowing : AdError::NoAdReady);
        scheduler.After(0, [this, error] { events.rewardedVideoShowFailed.Fire(error); });
        return;
    }
    SetRewarded(LoadState::Idle);
    showing.emplace(HouseAdKind::RewardedVideo, "mediation", "DefaultRewardedVideo",
                    config.adSeconds);
    rewardPaid = false;
    openEvents = scheduler.After(0, [this] { DeliverOpenEvents(); });
}

// The house ad -------------------------------------------------------------------------------

void MediationAgent::DeliverOpenEvents() {
    // Cleared before firing, so a handler that closes the ad does not have these events delivered
    // a second time.
    openEvents = 0;
    if (!showing) return;
    if (showing->Kind() == HouseAdKind::Interstitial) {
        events.interstitialOpened.Fire();
        events.interstitialShowSucceeded.Fire();
    } else {
        ReportAvailability(false);
        events.rewardedVideoOpened.Fire();
        events.rewardedVideoStarted.Fire();
    }
}

void MediationAgent::PayOutIfDue() {
    if (!showing || showing->Kind() != HouseAdKind::RewardedVideo || rewardPaid ||
        !showing->CountdownFinished())
        return;
    // Set before firing: a handler that closes the ad comes back here through CloseShowingAd and
    // must not pay twice.
    rewardPaid = true;
    events.rewardedVideoEnded.Fire();
    events.rewardedVideoRewarded.Fire(RewardPlacement{});
}

void MediationAgent::CloseShowingAd() {
    if (!showing) return;
    // Events still owed for the opening come first, so an adapter never hears closed before
    // opened.
    if (openEvents) {
        scheduler.Cancel(openEvents);
        DeliverOpenEvents();
    }
    // A countdown can be finished but not yet paid. With adSeconds 0 and a close before the first
    // step, the order is opened, started, ended, rewarded, closed.
    PayOutIfDue();
    if (!showing) return;  // a handler may have ended it
    HouseAdKind kind = showing->Kind();
    // The slot is emptied before the closed event, so its handler can show another ad at once; the
    // kind is copied first because reset destroys the ad.
    showing.reset();
    if (kind == HouseAdKind::Interstitial) {
        events.interstitialClosed.Fire();
    } else {
        events.rewardedVideoClosed.Fire();
        StartRewardedLoad();
    }
}

void MediationAgent::FailShowingAd() {
    if (!showing) return;
    // Unlike closing, a failure drops the owed opening events and pays no reward, so the adapter
    // hears only show failed.
    if (openEvents) {
        scheduler.Cancel(openEvents);
        openEvents = 0;
    }
    HouseAdKind kind = showing->Kind();
    showing.reset();
    if (kind == HouseAdKind::Interstitial) {
        events.interstitialShowFailed.Fire(Error(AdError::ShowFailed));
    } else {
        events.rewardedVideoShowFailed.Fire(Error(AdError::ShowFailed));
        StartRewardedLoad();
    }
}

// Banner -------------------------------------------------------------------------------------

void MediationAgent::LoadBanner(BannerSize size, BannerPosition position) {
    journal.Add("LoadBanner", std::string(Text(size)) + "," + Text(position));
    if (!CanLoad()) {
        engine::Log::Warning(
            "sdk: a banner was asked of the mediation stand-in before initialisation");
        return;
    }
    // Taken over even while a banner is loading or visible: BannerRect reads them on each call, so
    // a visible banner moves without a new load.
    bannerSize = size;
    bannerPosition = position;
    if (banner == BannerState::None) StartBannerLoad();
}

void MediationAgent::StartBannerLoad() {
    banner = BannerState::Loading;
    bannerLoad = scheduler.After(config.loadLatencySeconds, [this] {
        bannerLoad = 0;
        if (scheduler.Roll(config.fillRate)) {
            banner = BannerState::Visible;
            return;
        }
        // The state stays Loading during the retry wait, so another LoadBanner does not start a
        // second timer and DestroyBanner can cancel the wait through the same token.
        bannerLoad = scheduler.After(config.retrySeconds, [this] {
            bannerLoad = 0;
            StartBannerLoad();
        });
    });
}

void MediationAgent::DestroyBanner() {
    journal.Add("DestroyBanner");
    banner = BannerState::None;
    if (bannerLoad) scheduler.Cancel(bannerLoad);
    bannerLoad = 0;
}

ScreenRect MediationAgent::BannerRect() const {
    // The empty rectangle contains no point, so HandlePress lets presses through while no banner
    // is visible.
    if (banner != BannerState::Visible) return {};
    float screenWidth = static_cast<float>(config.screenWidth);
    float screenHeight = static_cast<float>(config.screenHeight);
    // A smart banner spans the screen's width; the standard one is 320 wide. Both are 50 px
    // high on small screens and 90 px from 720 px of height up.
    float height = screenHeight >= 720 ? 90.0f : 50.0f;
    // On a 1280 x 720 screen a Standard banner is 320 x 90 at x = 480, and at the Top its y is 720
    // - 90 = 630.
    float width = bannerSize == BannerSize::Smart ? screenWidth : std::min(screenWidth, 320.0f);
    float x = (screenWidth - width) * 0.5f;
    float y = bannerPosition == BannerPosition::Top ? screenHeight - height : 0.0f;
    return ScreenRect{x, y, width, height};
}

// Frame loop ---------------------------------------------------------------------------------

void MediationAgent::Step(double unscaledSeconds) {
    // The ad moves before the scheduler, so one put up by a handler during this step keeps its
    // full time. The payout comes last, after any opening events, and waits while those are still
    // owed.
    if (showing) showing->Step(unscaledSeconds);
    scheduler.Step(unscaledSeconds);
    if (!openEvents) PayOutIfDue();
}

bool MediationAgent::HandlePress(engine::Vec2 point) {
    if (showing) {
        if (OnCloseButton(point)) {
            CloseShowingAd();
        } else if (showing->Kind() == HouseAdKind::Interstitial && !openEvents) {
            events.interstitialClicked.Fire();
        }
        // A house ad takes every press, wherever it lands; only an interstitial that has reported
        // opened turns one into a click.
        return true;
    }
    return BannerRect().Contains(point);
}

bool MediationAgent::HandleBack() {
    // A banner does not take the back key.
    if (!showing) return false;
    CloseShowingAd();
    return true;
}

}  // namespace sdk
