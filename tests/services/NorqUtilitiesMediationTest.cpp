/*
 * Tests how the hub loads, queues and shows interstitials and rewarded videos from two ad
 * networks. Each test starts the hub, fires network events through a control object and then
 * checks the queues, the recorded mediation calls, the log, the audio and the callbacks. Loaded
 * ads wait in one queue per kind, ordered by network priority with the mediation network first,
 * and showing an ad takes the front entry. Events mean something only after the start, and audio
 * changes are checked after a frame has run.
 */
#include <gtest/gtest.h>

#include "HubFixture.h"
#include "services/NorqGame.h"

namespace services {
namespace {

using Lines = std::vector<std::string>;

class Mediation : public testing::HubFixture {
  protected:
    // Turns a queue into names from front to back, so that order and repeats can be compared in
    // one check. An empty reference becomes "none" instead of being dereferenced.
    std::vector<std::string> QueueKinds(const std::vector<engine::Ref<BasicAdNetwork>>& queue) {
        std::vector<std::string> kinds;
        for (const auto& entry : queue) kinds.push_back(entry ? entry->KindName() : "none");
        return kinds;
    }
    const std::string IS = "NorqIronSourceImplementation";
    const std::string UA = "NorqUnityAdsImplementation";
};

TEST_F(Mediation, StartingInitialisesEachNetworkOnceAndRequestsTheTopOnes) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();
    BuildHub();
    // Created after the hub is built, so only the lines of the start itself are compared.
    engine::LogCapture log;
    hub->StartAdNetwork("ADNETWORK INITIALIZED FROM TIME EXPIRATION");
    // The comparison is exact, so a changed, added or reordered line fails it. Both networks are
    // initialised, but only the top one is asked for ads.
    EXPECT_EQ(NorqLines(log),
              (Lines{"Default Interstitial Template Loaded", "Default Video Ad Template Loaded",
                     "Following AdNetworks Are Initializing:", IS, UA,
                     "IronSource Interstitial Requested", "Top Priority Int Requested in the start",
                     "IronSource Video Requested", "Top Priority Video Requested in the start",
                     "ADNETWORK INITIALIZED FROM TIME EXPIRATION"}));
    EXPECT_EQ(hub->ADMOBTESTIDS->size(), 7u);
    EXPECT_EQ(hub->BANNERNETWORK.Get(), ironSource);
    // No call for a rewarded video appears, although the log says one was requested. For this
    // network its arrival is reported by the availability event.
    EXPECT_EQ(mediation.Calls().Names(), (Lines{"SetConsent", "Init", "ValidateIntegration",
                                                "LoadBanner", "LoadInterstitial"}));
    EXPECT_TRUE(videoAds.IsInitialized());
    log.Clear();
    // A second start does nothing: the empty log shows that no network is initialised or asked
    // again.
    hub->StartAdNetwork("again");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Mediation, AdsSwitchedOffRequestNoBannerAndNoInterstitial) {
    // The flag has to be set before the start, because the start is what sends the banner and
    // interstitial requests.
    NorqGame::Instance().SetShowAds(false);
    StartedHub();
    EXPECT_EQ(mediation.Calls().Count("LoadBanner"), 0u);
    EXPECT_EQ(mediation.Calls().Count("LoadInterstitial"), 0u);
    EXPECT_TRUE(ironSource->videoRequested);
    // A rate-controlled interstitial does nothing at all, even with one loaded.
    control.FireInterstitialReady();
    engine::LogCapture log;
    hub->ShowInterstitialAd(true, nullptr);
    // The single line shows that the call ends before the rate control is even looked at.
    EXPECT_EQ(log.Texts(), Lines{"IN SHOW INTERSTITIAL"});
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 0u);
    // Rewarded videos are offered whatever the flag says.
    control.FireRewardedVideoAvailabilityChanged(true);
    hub->ShowVideoAd(nullptr, nullptr);
    EXPECT_EQ(mediation.Calls().Count("ShowRewardedVideo"), 1u);
    // The game object is shared by all tests in the process, so the flag is put back. The checks
    // above do not leave the test on failure, so this line is still reached.
    NorqGame::Instance().SetShowAds(true);
}

TEST_F(Mediation, AFailedLoadFallsThroughAndLoadsQueueByPriority) {
    StartedHub();
    // IronSource (top) fails: the video-ads network is asked next.
    control.FireInterstitialLoadFailed();
    EXPECT_TRUE(unityAds->interstitialRequested);
    // This network does not announce a loaded ad by an event. The hub learns of it when the
    // placements are polled.
    control.SetPlacementReady("video", true);
    unityAds->PollPlacements();
    // The lower network goes to the back; the success asks the top network again.
    EXPECT_EQ(QueueKinds(hub->interstitialQueue), Lines{UA});
    EXPECT_TRUE(ironSource->interstitialRequested);
    control.FireInterstitialReady();
    // The top network loaded later but stands first: the queue follows priority, not arrival.
    EXPECT_EQ(QueueKinds(hub->interstitialQueue), (Lines{IS, UA}));
    // A second failure of the top network skips a lower one that is already loaded.
    ironSource->interstitialRequested = false;
    // Marked as loaded by hand, so that the fall-through finds nothing to ask for.
    unityAds->interstitialLoaded = true;
    control.FireInterstitialLoadFailed();
    EXPECT_FALSE(unityAds->interstitialRequested);
    // The same network loading twice is queued twice and shown twice.
    control.FireInterstitialReady();
    EXPECT_EQ(QueueKinds(hub->interstitialQueue), (Lines{IS, IS, UA}));
    // Two shows take the two front entries, turning IS, IS, UA into UA.
    hub->ShowInterstitialAd(false, nullptr);
    hub->ShowInterstitialAd(false, nullptr);
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 2u);
    EXPECT_EQ(QueueKinds(hub->interstitialQueue), Lines{UA});
}

TEST_F(Mediation, VideoFallThroughAndUnknownNetworks) {
    StartedHub();
    // For videos an availability of false plays the part of a failed load and passes the request
    // to the lower network.
    control.FireRewardedVideoAvailabilityChanged(false);
    EXPECT_TRUE(unityAds->videoRequested);
    control.SetPlacementReady("rewardedVideo", true);
    unityAds->PollPlacements();
    EXPECT_EQ(QueueKinds(hub->videoAdQueue), Lines{UA});
    control.FireRewardedVideoAvailabilityChanged(true);
    EXPECT_EQ(QueueKinds(hub->videoAdQueue), (Lines{IS, UA}));

    // A network outside the priority lists is logged and not queued.
    hub->interstitialImplementsPrioritized->clear();
    engine::LogCapture log;
    control.FireInterstitialReady();
    EXPECT_TRUE(
        log.Contains("Loaded BasicAdNetwork (NorqIronSourceImplementation) is not found "
                     "in the interstitialImplementsPrioritized list"));
    EXPECT_TRUE(hub->interstitialQueue.empty());
}

TEST_F(Mediation, RateControlledInterstitialsArePacedByGameTime) {
    StartedHub();
    control.FireInterstitialReady();
    control.FireInterstitialReady();
    // At 12.5 seconds the difference is 12.5 - 0, below the required 50, so the ad stays queued.
    RunSeconds(12.5);
    engine::LogCapture log;
    hub->ShowInterstitialAd(true, nullptr);
    EXPECT_EQ(log.Texts(), (Lines{"IN SHOW INTERSTITIAL", "YES RATE CONTROLLED",
                                  "MINIMUM DIFFERENCE REQUIRED = 50", "DIFFERENCE = 12.5",
                                  "ENOUGH TIME NOT PASSED"}));
    // 12.5 + 37.5 = 50, and a difference equal to the minimum is enough.
    RunSeconds(37.5);
    log.Clear();
    hub->ShowInterstitialAd(true, nullptr);
    EXPECT_TRUE(log.Contains("SHOWING"));
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 1u);
    EXPECT_FLOAT_EQ(hub->timeInterstitialShown, 50.0f);
    // A call that is not rate controlled shows at once and leaves the clock alone.
    hub->ShowInterstitialAd(false, nullptr);
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 2u);
    EXPECT_FLOAT_EQ(hub->timeInterstitialShown, 50.0f);
    // The two ads loaded at the beginning are used up. Without a third, the next refusal could
    // come from an empty queue instead of the pacing.
    control.FireInterstitialReady();
    // The last paced ad was shown at 50, so at 99 the difference is 49 and the call is refused.
    // One second later it is 50 and the ad is shown.
    RunSeconds(49);
    hub->ShowInterstitialAd(true, nullptr);
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 2u);
    RunSeconds(1);
    hub->ShowInterstitialAd(true, nullptr);
    EXPECT_EQ(mediation.Calls().Count("ShowInterstitial"), 3u);
}

TEST_F(Mediation, AnInterstitialPausesAudioAndItsActionRunsOnlyWhenItCloses) {
    StartedHub();
    int closed = 0;
    // With nothing loaded the action is dropped, not kept for later. That is why the count further
    // down is 1 and not 2.
    hub->ShowInterstitialAd(false, [&] { ++closed; });  // nothing loaded
    RunFrames(2);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(audio.IsPaused());
    control.FireInterstitialReady();
    hub->ShowInterstitialAd(false, [&] { ++closed; });
    RunFrames(1);
    EXPECT_TRUE(audio.IsPaused());
    control.FireInterstitialClosed();
    // Checked before another frame runs: the action is called from the close event itself, while
    // the sound returns with the next frame.
    EXPECT_EQ(closed, 1);
    RunFrames(1);
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_TRUE(ironSource->interstitialRequested);  // the next one is on its way
}

TEST_F(Mediation, InterstitialButtonsFollowTheQueue) {
    StartedHub();
    auto* button = world.scene().CreateObject("button")->AddComponent<ui::UIButton>();
    hub->interstitialAdButtons.emplace_back(button);
    hub->interstitialAdButtons.emplace_back();  // an empty slot is skipped
    control.FireInterstitialReady();
    EXPECT_TRUE(button->isEnabled());
    // A second load means the first show leaves one ad queued, so the button must go off only
    // after the last one.
    control.FireInterstitialReady();
    hub->ShowInterstitialAd(false, nullptr);
    EXPECT_TRUE(button->isEnabled());  // one is still queued
    hub->ShowInterstitialAd(false, nullptr);
    EXPECT_FALSE(button->isEnabled());
}

// The networks do not promise an order of events, so the reward may come before or after the
// close. In "closed, rewarded, closed, rewarded" the first reward pays although the video has
// closed, and the second pays nothing.
TEST_F(Mediation, ARewardedVideoPaysOutOnceWhateverTheOrderOfItsEvents) {
    const std::vector<std::vector<std::string>> orders = {
        {"opened", "started", "ended", "rewarded", "closed"},
        {"opened", "closed", "rewarded"},
        {"rewarded", "rewarded", "closed"},
        {"closed", "rewarded", "closed", "rewarded"},
        {"started", "rewarded", "ended", "closed", "availability"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        // Each order gets an engine and a hub of its own, so a reward left pending by one cannot
        // pay in the next. The services are shared, so the audio checked is the same object.
        engine::Engine run;
        run.services() = world.services();
        prefs.SetInt("USERCONSENT", 1);
        settings.packageName.clear();
        NorqUtilities* h = NorqHubBuilder::Build(run.scene(), settings);
        sdk::MediationAgent agent;
        sdk::TestControl events(&agent, nullptr);
        h->StartAdNetwork("STARTED");
        events.FireRewardedVideoAvailabilityChanged(true);
        int rewards = 0;
        h->ShowVideoAd([&] { ++rewards; }, nullptr);
        run.RunFrame(1.0 / 60.0);
        EXPECT_TRUE(audio.IsPaused());
        for (const std::string& event : order) {
            if (event == "opened") events.FireRewardedVideoOpened();
            if (event == "started") events.FireRewardedVideoStarted();
            if (event == "ended") events.FireRewardedVideoEnded();
            if (event == "rewarded") events.FireRewardedVideoRewarded();
            if (event == "closed") events.FireRewardedVideoClosed();
            // A new video becoming available after the close must not pay the old reward again.
            if (event == "availability") events.FireRewardedVideoAvailabilityChanged(true);
        }
        run.RunFrame(1.0 / 60.0);
        EXPECT_EQ(rewards, 1);
        EXPECT_FALSE(audio.IsPaused());
    }
}

TEST_F(Mediation, AVideoThatFailsOrIsSkippedGivesNoRewardAndBringsTheSoundBack) {
    StartedHub();
    int rewards = 0;
    struct Case {
        const char* what;
        std::function<void()> load;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"mediation show failed", [&] { control.FireRewardedVideoAvailabilityChanged(true); },
         [&] { control.FireRewardedVideoShowFailed(); }},
        {"mediation closed early", [&] { control.FireRewardedVideoAvailabilityChanged(true); },
         [&] { control.FireRewardedVideoClosed(); }},
        {"video-ads skipped",
         [&] {
             // The queue is set by hand so that the video-ads network is at the front. Otherwise a
             // video from the mediation network would be shown first.
             hub->videoAdQueue.clear();
             hub->videoAdQueue.emplace_back(unityAds);
             control.SetPlacementReady("rewardedVideo", true);
         },
         [&] { control.DeliverShowResult(sdk::ShowResult::Skipped); }},
        {"video-ads failed",
         [&] {
             hub->videoAdQueue.clear();
             hub->videoAdQueue.emplace_back(unityAds);
             control.SetPlacementReady("rewardedVideo", true);
         },
         [&] { control.DeliverShowResult(sdk::ShowResult::Failed); }},
    };
    for (const Case& c : cases) {
        // The hub and the reward count carry over from case to case, so each case also shows that
        // the one before it left no reward pending.
        SCOPED_TRACE(c.what);
        c.load();
        hub->ShowVideoAd([&] { ++rewards; }, nullptr);
        RunFrames(1);
        EXPECT_TRUE(audio.IsPaused());
        c.end();
        RunFrames(1);
        EXPECT_FALSE(audio.IsPaused());
        EXPECT_EQ(rewards, 0);
    }
}

TEST_F(Mediation, NoVideoRunsTheNotAvailableActionAtOnceAndNeverPaysLater) {
    StartedHub();
    // Cleared so that the check after the call proves the hub asked for a new video.
    ironSource->videoRequested = false;  // the start's request has come back empty
    int rewards = 0, unavailable = 0;
    hub->ShowVideoAd([&] { ++rewards; }, [&] { ++unavailable; });
    // No frame has run in between, so the action was called directly from ShowVideoAd.
    EXPECT_EQ(unavailable, 1);
    EXPECT_TRUE(ironSource->videoRequested);
    hub->ShowVideoAd([&] { ++rewards; }, nullptr);  // nothing visible happens
    control.FireRewardedVideoRewarded();            // a stray reward pays nothing
    EXPECT_EQ(rewards, 0);
    // Editor testing is for the editor only: on a device the normal path runs.
    hub->ENABLE_EDITOR_TESTING = true;
    hub->ShowVideoAd([&] { ++rewards; }, [&] { ++unavailable; });
    EXPECT_EQ(rewards, 0);
    // Two of the three calls passed this action, the first and the last. The middle one passed
    // null, which is accepted.
    EXPECT_EQ(unavailable, 2);
}

TEST_F(Mediation, BeforeTheStartNothingIsShown) {
    prefs.SetInt("USERCONSENT", 1);
    settings.packageName.clear();
    BuildHub();
    int closed = 0, unavailable = 0;
    hub->ShowInterstitialAd(false, [&] { ++closed; });
    hub->ShowVideoAd(nullptr, [&] { ++unavailable; });
    hub->DestroyBannerAd();
    EXPECT_EQ(closed, 0);
    // The two kinds differ when there is nothing to show: a video reports it through its own
    // action, while an interstitial drops its close action silently.
    EXPECT_EQ(unavailable, 1);
    // Not one call reached the mediation network, not even for removing a banner that was never
    // loaded.
    EXPECT_TRUE(mediation.Calls().All().empty());
}

}  // namespace
}  // namespace services
