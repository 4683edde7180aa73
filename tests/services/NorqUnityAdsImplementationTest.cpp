/*
 * Drives the ad adapter through requests, polls and shows, and reads the outcome from the calls
 * its host records. A test sets a placement's readiness through control, and a pending request
 * notices it at the next poll. Most timing is tested by calling PollPlacements directly, so that
 * counts are exact; the last test lets engine frames do the polling. Show results are delivered by
 * hand, which lets a test look at the host before and after a video ends.
 */
#include "services/NorqUnityAdsImplementation.h"

#include "AdapterFixture.h"
#include "engine/base/Log.h"

namespace services {
namespace {

using Calls = std::vector<std::string>;
const std::string kFailed = "InterstitialLoadFailed(NorqUnityAdsImplementation)";
const std::string kLoaded = "InterstitialLoadSuccess(NorqUnityAdsImplementation)";

class UnityAdsAdapter : public testing::AdapterFixture {
  protected:
    UnityAdsAdapter() {
        adapter = hubObject->AddComponent<NorqUnityAdsImplementation>();
        adapter->ANDROIDID = "game-7";
        adapter->TEST_MODE = true;
        // The service is started directly, since tests that poll by hand do not call
        // InitializeAdNetwork.
        videoAds.Initialize("game-7", true);
    }
    void Polls(int count) {
        for (int i = 0; i < count; ++i) adapter->PollPlacements();
    }
    NorqUnityAdsImplementation* adapter = nullptr;
};

TEST_F(UnityAdsAdapter, InitialisationHandsTheConsentAsMetadata) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // A new service object for each round starts with no calls and no metadata, so the first
        // round's consent cannot satisfy the second.
        sdk::VideoAds ads;
        host->consent = consent;
        adapter->InitializeAdNetwork();
        EXPECT_EQ(ads.MetaDataValue("gdpr", "consent"), consent ? "true" : "false");
        // Comparing the whole list also fixes the order: the consent must be set before
        // Initialize.
        EXPECT_EQ(ads.Calls().All(),
                  (std::vector<sdk::SdkCall>{
                      {"SetMetaData", std::string("gdpr:consent=") + (consent ? "true" : "false")},
                      {"Initialize", "game-7,test"}}));
        EXPECT_EQ(ads.GameId(), "game-7");
        EXPECT_TRUE(ads.TestMode());
    }
}

TEST_F(UnityAdsAdapter, AnUnreadyInterstitialTimesOutOnEvery41stPollUntilItIsReady) {
    engine::LogCapture log;
    adapter->RequestInterstitial();
    Polls(40);
    EXPECT_TRUE(host->calls.empty());
    Polls(1);
    EXPECT_EQ(host->calls, Calls{kFailed});
    // A time-out reports the failure and zeroes the count but keeps the request open. The next
    // window therefore starts from nothing, and the failures fall on polls 41 and 82.
    EXPECT_TRUE(adapter->interstitialRequested);
    EXPECT_FALSE(adapter->interstitialLoaded);
    EXPECT_EQ(adapter->timeOutInterstitial, 0.0f);
    Polls(40);
    EXPECT_EQ(host->calls.size(), 1u);
    Polls(1);
    EXPECT_EQ(host->calls, (Calls{kFailed, kFailed}));
    EXPECT_EQ(log.Count("Unity Interstitial Failed Timed Out"), 2u);

    // Five polls into the third window the placement becomes ready; the next poll reports the
    // load, closes the request and clears the partial count.
    Polls(5);
    control.SetPlacementReady("video", true);
    Polls(1);
    EXPECT_EQ(host->calls, (Calls{kFailed, kFailed, kLoaded}));
    EXPECT_FALSE(adapter->interstitialRequested);
    EXPECT_TRUE(adapter->interstitialLoaded);
    EXPECT_EQ(adapter->timeOutInterstitial, 0.0f);
    EXPECT_EQ(log.Count("Unity Interstitial Loaded"), 1u);
    Polls(100);  // nothing is requested any more
    EXPECT_EQ(host->calls.size(), 3u);
}

TEST_F(UnityAdsAdapter, TheRewardedRequestTimesOutTooAndDropsAForcedShow) {
    adapter->ShowForcedVideoAd();
    EXPECT_TRUE(adapter->videoForced);
    Polls(41);
    EXPECT_EQ(host->calls, Calls{"VideoAdLoadFailed(NorqUnityAdsImplementation)"});
    EXPECT_TRUE(adapter->videoRequested);
    EXPECT_FALSE(adapter->videoForced);
    // Still requested: when it becomes ready it is an ordinary load success.
    control.SetPlacementReady("rewardedVideo", true);
    Polls(1);
    EXPECT_EQ(host->calls.back(), "VideoAdLoadSuccess(NorqUnityAdsImplementation)");
    // The time-out dropped videoForced, so the later readiness is reported to the host and starts
    // no show.
    EXPECT_EQ(videoAds.Calls().Count("Show"), 0u);
}

TEST_F(UnityAdsAdapter, AForcedVideoIsShownOnItsFirstReadyPollWithoutALoadSuccess) {
    engine::LogCapture log;
    adapter->ShowForcedVideoAd();
    adapter->ShowForcedVideoAd();  // already requested: nothing more
    EXPECT_EQ(log.Count("UnityAds Video Forced"), 1u);
    Polls(3);
    control.SetPlacementReady("rewardedVideo", true);
    Polls(1);
    EXPECT_TRUE(log.Contains("Unity Video Forced Show"));
    EXPECT_EQ(videoAds.Calls().Count("Show"), 1u);
    // The forced path goes straight from ready to Show, so the host hears nothing until the result
    // is delivered.
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(control.DeliverShowResult(sdk::ShowResult::Finished));
    EXPECT_EQ(host->calls, Calls{"VideoAdCompleted(NorqUnityAdsImplementation)"});
    EXPECT_FALSE(adapter->videoForced);
}

// A skipped and a failed video both reach the host as ended unrewarded, so it learns of the end
// without paying.
TEST_F(UnityAdsAdapter, OnlyAFinishedVideoPaysOut) {
    struct Case {
        sdk::ShowResult result;
        Calls hostCalls;
    };
    const Case cases[] = {
        {sdk::ShowResult::Finished, {"VideoAdCompleted(NorqUnityAdsImplementation)"}},
        {sdk::ShowResult::Skipped, {"VideoAdEndedUnrewarded(NorqUnityAdsImplementation)"}},
        {sdk::ShowResult::Failed, {"VideoAdEndedUnrewarded(NorqUnityAdsImplementation)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        host->calls.clear();
        control.SetPlacementReady("rewardedVideo", true);
        adapter->ShowVideoAd();
        EXPECT_FALSE(adapter->videoRequested);
        EXPECT_FALSE(adapter->videoLoaded);
        ASSERT_TRUE(control.DeliverShowResult(c.result));
        EXPECT_EQ(host->calls, c.hostCalls);
    }
}

TEST_F(UnityAdsAdapter, AnInterstitialCompletesWhenItIsShown) {
    control.SetPlacementReady("video", true);
    adapter->RequestInterstitial();
    adapter->ShowInterstitialAd();
    // No show result is delivered here: ShowInterstitialAd itself reports the completion.
    EXPECT_EQ(host->calls, Calls{"InterstitialCompleted"});
    EXPECT_EQ(videoAds.Calls().All().back(), (sdk::SdkCall{"Show", "video"}));
    EXPECT_FALSE(adapter->interstitialRequested);
}

TEST_F(UnityAdsAdapter, PollingRunsEveryTenthOfASecondOfGameTime) {
    adapter->InitializeAdNetwork();
    adapter->RequestInterstitial();
    world.time().SetTimeScale(0);
    // 600 frames are 10 s at 60 frames a second, well past the 4.1 s time-out, so a timer that
    // ignored the time scale would have reported a failure by now.
    RunFrames(600);
    EXPECT_EQ(adapter->timeOutInterstitial, 0.0f);  // frozen game time: no poll
    world.time().SetTimeScale(1);
    // Polls at 0.1, 0.2, ... s of game time: the 41st comes at 4.1 s (frame 246).
    RunFrames(245);
    // 245 frames are about 4.08 s, so the latest poll was the 40th, at 4.0 s.
    EXPECT_TRUE(host->calls.empty());
    RunFrames(1);
    EXPECT_EQ(host->calls, Calls{kFailed});
}

}  // namespace
}  // namespace services
