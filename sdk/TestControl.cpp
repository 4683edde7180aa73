#include "sdk/TestControl.h"

namespace sdk {

void TestControl::FireInterstitialReady() {
    if (mediation) mediation->events.interstitialReady.Fire();
}
void TestControl::FireInterstitialLoadFailed(AdError error) {
    if (mediation) mediation->events.interstitialLoadFailed.Fire(error);
}
void TestControl::FireInterstitialShowSucceeded() {
    if (mediation) mediation->events.interstitialShowSucceeded.Fire();
}
void TestControl::FireInterstitialShowFailed(AdError error) {
    if (mediation) mediation->events.interstitialShowFailed.Fire(error);
}
void TestControl::FireInterstitialClicked() {
    if (mediation) mediation->events.interstitialClicked.Fire();
}
void TestControl::FireInterstitialOpened() {
    if (mediation) mediation->events.interstitialOpened.Fire();
}
void TestControl::FireInterstitialClosed() {
    if (mediation) mediation->events.interstitialClosed.Fire();
}
void TestControl::FireRewardedVideoOpened() {
    if (mediation) mediation->events.rewardedVideoOpened.Fire();
}
void TestControl::FireRewardedVideoClosed() {
    if (mediation) mediation->events.rewardedVideoClosed.Fire();
}
void TestControl::FireRewardedVideoAvailabilityChanged(bool available) {
    if (mediation) mediation->events.rewardedVideoAvailabilityChanged.Fire(available);
}
void TestControl::FireRewardedVideoStarted() {
    if (mediation) mediation->events.rewardedVideoStarted.Fire();
}
void TestControl::FireRewardedVideoEnded() {
    if (mediation) mediation->events.rewardedVideoEnded.Fire();
}
void TestControl::FireRewardedVideoRewarded(RewardPlacement placement) {
    if (mediation) mediation->events.rewardedVideoRewarded.Fire(placement);
}
void TestControl::FireRewardedVideoShowFailed(AdError error) {
    if (mediation) mediation->events.rewardedVideoShowFailed.Fire(error);
}

void TestControl::MakeInterstitialAvailable() {
    if (!mediation) return;
    mediation->FinishInterstitialLoad(true);
}

void TestControl::MakeInterstitialUnavailable() {
    if (!mediation) return;
    mediation->FinishInterstitialLoad(false);
}

void TestControl::SetRewardedVideoAvailable(bool available) {
    if (!mediation) return;
    using State = MediationAgent::LoadState;
    // The state is set before the event fires, so a listener that asks from its handler already
    // sees the new value.
    mediation->SetRewarded(available ? State::Ready : State::Idle);
    // Sent even when unchanged: the test asked for the event.
    mediation->reportedAvailability = available;
    mediation->events.rewardedVideoAvailabilityChanged.Fire(available);
}

void TestControl::SetPlacementReady(const std::string& placement, bool ready) {
    if (!videoAds) return;
    using State = VideoAds::LoadState;
    // This cancels the placement's pending load or retry. A placement set unready then stays so,
    // because asking about a known name starts no load; it loads again only once a show of it
    // ends. One set ready still answers false from IsReady until there is a game id.
    videoAds->SetPlacement(placement, ready ? State::Ready : State::Idle);
}

bool TestControl::FinishShow() {
    bool ended = false;
    if (mediation && mediation->showing) {
        // Only this call separates the mediation part from SkipShow: the ad is closed the same
        // way, but with its countdown run out.
        mediation->showing->FinishCountdown();
        mediation->CloseShowingAd();
        ended = true;
    }
    // Tested after the mediation ad has closed, so a video ad opened by a listener during that
    // close is ended as well. The result is given outright, whatever its countdown says.
    if (videoAds && videoAds->showing) {
        videoAds->EndShow(ShowResult::Finished);
        ended = true;
    }
    return ended;
}

bool TestControl::SkipShow() {
    bool ended = false;
    // The mediation agent is not told that this is a skip, so call it before the ad's time has
    // been stepped through.
    if (mediation && mediation->showing) {
        mediation->CloseShowingAd();
        ended = true;
    }
    if (videoAds && videoAds->showing) {
        videoAds->EndShow(ShowResult::Skipped);
        ended = true;
    }
    return ended;
}

bool TestControl::FailShow() {
    bool ended = false;
    if (mediation && mediation->showing) {
        mediation->FailShowingAd();
        ended = true;
    }
    if (videoAds && videoAds->showing) {
        videoAds->EndShow(ShowResult::Failed);
        ended = true;
    }
    return ended;
}

bool TestControl::DeliverShowResult(ShowResult result) {
    if (!videoAds || !videoAds->showing) return false;
    videoAds->EndShow(result);
    return true;
}

bool TestControl::PressCloseButton() {
    bool taken = false;
    auto centre = [](const StandInConfig& c) {
        ScreenRect r = HouseAd::CloseButtonRect(c.screenWidth, c.screenHeight);
        return engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    };
    // HandlePress stands to the left of the "or", so it runs even when taken is already true. For
    // video ads the countdown then decides between Finished and Skipped.
    if (mediation && mediation->showing)
        taken = mediation->HandlePress(centre(mediation->config)) || taken;
    if (videoAds && videoAds->showing)
        taken = videoAds->HandlePress(centre(videoAds->config)) || taken;
    return taken;
}

bool TestControl::IsShowing() const {
    return (mediation && mediation->showing) || (videoAds && videoAds->showing);
}

}  // namespace sdk
