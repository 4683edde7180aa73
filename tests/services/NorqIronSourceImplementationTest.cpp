#include "services/NorqIronSourceImplementation.h"

#include "AdapterFixture.h"
#include "engine/base/Log.h"
#include "services/NorqGame.h"

namespace services {
namespace {

using Calls = std::vector<std::string>;

// The adapter sits on the same object as the recording host. It is not initialised here: events
// reach it without InitializeAdNetwork, and the one test that needs that call makes it.
class IronSourceAdapter : public testing::AdapterFixture {
  protected:
    IronSourceAdapter() {
        adapter = hubObject->AddComponent<NorqIronSourceImplementation>();
        adapter->appKeyAndroid = "key-1";
    }
    // Gathers the four flags so that one comparison also catches a flag that changed when it
    // should not have. The field order must match the braces in Now and in the step table.
    struct Flags {
        bool iR, iL, vR, vL;
        bool operator==(const Flags&) const = default;
    };
    Flags Now() const {
        return {adapter->interstitialRequested, adapter->interstitialLoaded,
                adapter->videoRequested, adapter->videoLoaded};
    }
    NorqIronSourceImplementation* adapter = nullptr;
};

TEST_F(IronSourceAdapter, InitialisationHandsTheConsentAndKeyToTheSdk) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // The adapter's calls land in this agent, not in the fixture's. Its call list starts empty
        // on each turn, so the exact comparison below proves both the set of calls and their
        // order, with consent given before Init.
        sdk::MediationAgent agent;  // a fresh SDK for each answer
        host->consent = consent;
        adapter->InitializeAdNetwork();
        EXPECT_EQ(adapter->appKey, "key-1");
        EXPECT_EQ(agent.Calls().Names(), (Calls{"SetConsent", "Init", "ValidateIntegration"}));
        EXPECT_EQ(agent.Consent(), consent);
        EXPECT_EQ(agent.AppKey(), "key-1");
    }
}

TEST_F(IronSourceAdapter, ARepeatedRequestLoadsOnce) {
    engine::LogCapture log;
    adapter->RequestInterstitial();
    adapter->RequestInterstitial();
    adapter->RequestVideoAd();
    adapter->RequestVideoAd();
    // The second request finds the requested flag still up and does nothing. For videos only the
    // log line and the flag are checked.
    EXPECT_EQ(mediation.Calls().Count("LoadInterstitial"), 1u);
    EXPECT_EQ(log.Count("IronSource Interstitial Requested"), 1u);
    EXPECT_EQ(log.Count("IronSource Video Requested"), 1u);
    EXPECT_EQ(Now(), (Flags{true, false, true, false}));
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(IronSourceAdapter, EventsMoveTheFlagsAndReachTheHub) {
    struct Step {
        const char* what;
        std::function<void()> act;
        Flags after;
        Calls hostCalls;
    };
    auto* a = adapter;
    // The steps form one continuous story, because flags carry over from one to the next. Ready
    // turns {true, false} into {false, true} for the interstitial, and the show then clears the
    // second flag, so the later request is free to start again. A reordered or inserted step needs
    // its expected flags worked out afresh.
    const Step steps[] = {
        {"interstitial request",
         [a] { a->RequestInterstitial(); },
         {true, false, false, false},
         {}},
        {"interstitial ready",
         [this] { control.FireInterstitialReady(); },
         {false, true, false, false},
         {"InterstitialLoadSuccess(NorqIronSourceImplementation)"}},
        {"interstitial show", [a] { a->ShowInterstitialAd(); }, {false, false, false, false}, {}},
        {"interstitial closed",
         [this] { control.FireInterstitialClosed(); },
         {false, false, false, false},
         {"InterstitialCompleted"}},
        {"request after close", [a] { a->RequestInterstitial(); }, {true, false, false, false}, {}},
        {"interstitial load failed",
         [this] { control.FireInterstitialLoadFailed(); },
         {false, false, false, false},
         {"InterstitialLoadFailed(NorqIronSourceImplementation)"}},
        // The SDK loads videos on its own: availability counts without a request.
        {"video available unasked",
         [this] { control.FireRewardedVideoAvailabilityChanged(true); },
         {false, false, false, true},
         {"VideoAdLoadSuccess(NorqIronSourceImplementation)"}},
        {"video show", [a] { a->ShowVideoAd(); }, {false, false, false, false}, {}},
        {"video rewarded",
         [this] { control.FireRewardedVideoRewarded(); },
         {false, false, false, false},
         {"VideoAdCompleted(NorqIronSourceImplementation)"}},
        {"video request", [a] { a->RequestVideoAd(); }, {false, false, true, false}, {}},
        {"video unavailable",
         [this] { control.FireRewardedVideoAvailabilityChanged(false); },
         {false, false, false, false},
         {"VideoAdLoadFailed(NorqIronSourceImplementation)"}},
        {"show failed",
         [this] { control.FireRewardedVideoShowFailed(); },
         {false, false, false, false},
         {"VideoAdEndedUnrewarded(NorqIronSourceImplementation)"}},
        {"interstitial show failed",
         [this] { control.FireInterstitialShowFailed(); },
         {false, false, false, false},
         {"AdEndedWithoutCompletion(NorqIronSourceImplementation)"}},
        {"events with no effect",
         [this] {
             // Only a ready, failure, closing, availability or reward event matters to the
             // adapter. In particular, the end of a video is not its reward: the host hears
             // nothing until the rewarded event.
             control.FireInterstitialShowSucceeded();
             control.FireInterstitialClicked();
             control.FireInterstitialOpened();
             control.FireRewardedVideoOpened();
             control.FireRewardedVideoStarted();
             control.FireRewardedVideoEnded();
         },
         {false, false, false, false},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Only the host's record is cleared between steps; the adapter keeps its state.
        host->calls.clear();
        step.act();
        EXPECT_EQ(Now(), step.after);
        EXPECT_EQ(host->calls, step.hostCalls);
    }
}

TEST_F(IronSourceAdapter, BannerOnlyWhileAdsAreOn) {
    NorqGame::Instance().SetShowAds(false);
    adapter->RequestBanner();
    EXPECT_EQ(mediation.Calls().Count("LoadBanner"), 0u);
    NorqGame::Instance().SetShowAds(true);
    adapter->bannerPosition = sdk::BannerPosition::Top;
    adapter->RequestBanner();
    adapter->DestroyBanner();
    // Comparing the whole call list also shows that the request made with ads off left no trace.
    // The position is read at request time, so Top, set just before, reaches the SDK.
    EXPECT_EQ(mediation.Calls().All(),
              (std::vector<sdk::SdkCall>{{"LoadBanner", "Smart,Top"}, {"DestroyBanner", ""}}));
}

TEST_F(IronSourceAdapter, ForwardsThePauseStateAndSurvivesAMissingSdk) {
    // No frame is run: the adapter passes each change on at once, and the SDK ends up with the
    // last state.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(mediation.Calls().Count("OnApplicationPause"), 2u);
    EXPECT_EQ(mediation.IsPaused(), false);

    sdk::MediationAgent* none = nullptr;
    sdk::TestControl(none, nullptr).FireInterstitialReady();  // nothing to fire into
    engine::Engine other;
    // Another adapter without any SDK agent alive still keeps its flags.
    auto* lone = other.scene().CreateObject("hub")->AddComponent<NorqIronSourceImplementation>();
    // This object carries no host, and no video has been loaded for it. The calls must simply
    // return, and the request must still raise its flag.
    lone->RequestInterstitial();
    lone->ShowVideoAd();
    EXPECT_TRUE(lone->interstitialRequested);
}

}  // namespace
}  // namespace services
