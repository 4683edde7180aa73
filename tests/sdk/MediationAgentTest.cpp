// The mediation stand-in as its adapter meets it: answers after the load latency from the frame
// loop, fill rate and seed, the house ad's events in order, presses, the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "sdk/MediationAgent.h"
#include "sdk/TestControl.h"
#include "support/Frames.h"

namespace sdk {
namespace {

using testsupport::kFrame;

// Writes every event of an agent into one journal, in the order they arrive.
struct EventJournal {
    std::vector<std::string> seen;
    explicit EventJournal(MediationAgent& agent) {
        // Each handler gets its own copy of the name but only the address of this journal, so the
        // journal must stay in place while the agent can still fire.
        auto note = [this](std::string name) { return [this, name] { seen.push_back(name); }; };
        MediationEvents& e = agent.events;
        e.interstitialReady.Subscribe(note("interstitialReady"));
        // Failures are written with their code after a colon, so a test can tell why something
        // failed: 1 for a load without a usable Init, 3 for a show with nothing loaded, 4 for a
        // show while another ad is up, 5 for a show made to fail.
        e.interstitialLoadFailed.Subscribe([this](AdError error) {
            seen.push_back("interstitialLoadFailed:" + std::to_string(error.code));
        });
        e.interstitialShowSucceeded.Subscribe(note("interstitialShowSucceeded"));
        e.interstitialShowFailed.Subscribe([this](AdError error) {
            seen.push_back("interstitialShowFailed:" + std::to_string(error.code));
        });
        e.interstitialClicked.Subscribe(note("interstitialClicked"));
        e.interstitialOpened.Subscribe(note("interstitialOpened"));
        e.interstitialClosed.Subscribe(note("interstitialClosed"));
        e.rewardedVideoOpened.Subscribe(note("rewardedVideoOpened"));
        e.rewardedVideoClosed.Subscribe(note("rewardedVideoClosed"));
        e.rewardedVideoAvailabilityChanged.Subscribe(
            [this](bool available) { seen.push_back(available ? "available" : "unavailable"); });
        e.rewardedVideoStarted.Subscribe(note("rewardedVideoStarted"));
        e.rewardedVideoEnded.Subscribe(note("rewardedVideoEnded"));
        e.rewardedVideoRewarded.Subscribe(
            [this](RewardPlacement p) { seen.push_back("rewarded:" + p.placementName); });
        e.rewardedVideoShowFailed.Subscribe([this](AdError error) {
            seen.push_back("rewardedVideoShowFailed:" + std::to_string(error.code));
        });
    }
    // Hands over the entries and leaves the journal empty, so each expectation covers just the
    // events since the previous Take.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

// At 1/60 s a frame the defaults mean: a load answers after 30 frames, an ad counts down for 300
// frames, and a load without fill is tried again after another 300. The frame counts in the tests
// below are worked out from these values.
StandInConfig Tuning(float fill = 1.0f, float latency = 0.5f) {
    StandInConfig c;
    c.fillRate = fill;
    c.loadLatencySeconds = latency;
    c.adSeconds = 5.0f;
    c.retrySeconds = 5.0f;
    return c;
}

class MediationAgentTest : public ::testing::Test {
  protected:
    // The agent was built with the engine, so running engine frames is what moves its loads and
    // countdowns on; the fixture's tests never call Step themselves.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // The order of these members matters: each later one takes the address of an earlier one, and
    // destruction runs in reverse, so the engine outlives the agent that hangs on it.
    engine::Engine engine;
    MediationAgent agent{Tuning(), &engine};
    // Subscribes before a test body can call Init, so the events of the very first load are caught
    // too.
    EventJournal events{agent};
    TestControl control{&agent, nullptr};
};

TEST_F(MediationAgentTest, InterstitialAnswersInTheFrameTheLatencyIsReachedNeverInsideTheCall) {
    agent.Init("key");
    Frames(30);  // the rewarded video's first load answers meanwhile
    // Init alone starts a rewarded video load. Letting it answer here keeps its event out of the
    // interstitial checks that follow.
    ASSERT_EQ(events.Take(), (std::vector<std::string>{"available"}));

    agent.LoadInterstitial();
    EXPECT_TRUE(events.seen.empty());
    // 29 frames are about 0.483 s, still short of the 0.5 s latency, so an answer here would be
    // one frame early.
    Frames(29);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(agent.IsInterstitialReady());
    Frames(1);  // 30 frames of 1/60 s: 0.5 s
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialReady"}));
    EXPECT_TRUE(agent.IsInterstitialReady());
}

TEST_F(MediationAgentTest, LoadWhileLoadingIsIgnoredAndLoadWhileReadyAnswersReadyAgain) {
    agent.Init("key");
    Frames(30);
    events.Take();
    agent.LoadInterstitial();
    Frames(10);
    // Ten frames into the first load. Had this call started a second load, its answer would come
    // at frame 40, inside the 70 frames run in total, and the journal would hold two ready events
    // instead of one.
    agent.LoadInterstitial();
    Frames(60);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialReady"}));
    agent.LoadInterstitial();
    // One frame is enough here: with an ad already held the answer does not wait for the 30 frames
    // of latency.
    Frames(1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialReady"}));
    // The call journal counts what the adapter asked for, including the load that was ignored.
    EXPECT_EQ(agent.Calls().Count("LoadInterstitial"), 3u);
}

TEST_F(MediationAgentTest, WithoutInitOrWithoutAKeyLoadsFailAndNothingLoadsByItself) {
    agent.LoadInterstitial();
    // The refusal also skips the latency and arrives at the next step.
    Frames(1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialLoadFailed:1"}));

    engine::LogCapture log;
    agent.Init("");
    EXPECT_EQ(log.Count("without an app key"), 1u);
    agent.LoadInterstitial();
    agent.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // 600 frames are 10 s, longer than the latency and the retry time together. The single failure
    // in the journal therefore also shows that no rewarded video load ran, since that would have
    // reported its availability.
    Frames(600);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialLoadFailed:1"}));
    EXPECT_FALSE(agent.IsBannerVisible());
}

TEST(MediationAgentFill, FillRateDecidesLoadsAndTheSeedMakesThemRepeatable) {
    // Plays 1000 loads against a fresh agent and returns one letter for each answer, R for ready
    // and F for failed, so two runs can be compared as plain strings.
    auto outcomes = [](float fill, uint32_t seed) {
        StandInConfig c = Tuning(fill, 0.0f);
        c.randomSeed = seed;
        // No engine is passed, so this agent moves only through the Step calls below. With a
        // latency of zero each load is answered by the step right after it.
        MediationAgent agent(c);
        std::string result;
        agent.events.interstitialReady.Subscribe([&] { result += 'R'; });
        agent.events.interstitialLoadFailed.Subscribe([&](AdError) { result += 'F'; });
        agent.Init("key");
        for (int i = 0; i < 1000; ++i) {
            agent.LoadInterstitial();
            agent.Step(kFrame);
            // The ad has to be used up before the next round. While one is held, a load just
            // answers ready again, which would add an R without the fill rate having decided
            // anything.
            if (agent.IsInterstitialReady()) {
                agent.ShowInterstitial();
                agent.Step(kFrame);
                // Takes the ad down again; left up, it would make the next round's show fail.
                TestControl(&agent, nullptr).SkipShow();
            }
        }
        return result;
    };
    struct Case {
        float fill;
        size_t minReady, maxReady;
    };
    // A rate of 0 or 1 must hold exactly. For 0.3 about 300 of 1000 loads should fill, with a
    // standard deviation near 14.5, so 250 to 350 leaves more than three deviations on both sides.
    // The seed is fixed, so the count does not vary between runs.
    for (Case c : {Case{0.0f, 0, 0}, Case{1.0f, 1000, 1000}, Case{0.3f, 250, 350}}) {
        std::string run = outcomes(c.fill, 7);
        // 1000 letters for 1000 loads: none went unanswered and none was answered twice.
        ASSERT_EQ(run.size(), 1000u);
        size_t ready = static_cast<size_t>(std::count(run.begin(), run.end(), 'R'));
        EXPECT_GE(ready, c.minReady) << "fill " << c.fill;
        EXPECT_LE(ready, c.maxReady) << "fill " << c.fill;
    }
    EXPECT_EQ(outcomes(0.5f, 42), outcomes(0.5f, 42));
    EXPECT_NE(outcomes(0.5f, 42), outcomes(0.5f, 43));
}

TEST_F(MediationAgentTest, RewardedVideosLoadByThemselvesRetryAfterNoFillAndReportOnlyChanges) {
    agent.SetConfig(Tuning(0.0f));
    agent.Init("key");
    Frames(30);
    // The first answer is reported even though no video was available before it; after that only a
    // change is.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"unavailable"}));
    Frames(60 * 20);  // several retries without fill: no repeated reports
    EXPECT_TRUE(events.seen.empty());
    agent.SetConfig(Tuning(1.0f));
    // 6 s cover a full retry wait of 5 s plus 0.5 s of loading, so the new fill rate must show
    // wherever in its retry cycle the agent was.
    Frames(60 * 6);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"available"}));
    EXPECT_TRUE(agent.IsRewardedVideoAvailable());
}

TEST_F(MediationAgentTest, InterstitialShowOpensAtOnceReportsNextStepAndClosesOnTheCloseButton) {
    agent.Init("key");
    control.MakeInterstitialAvailable();
    // Making the ad available sends a ready event of its own, which is dropped here.
    events.Take();
    agent.ShowInterstitial();
    ASSERT_NE(agent.ShowingAd(), nullptr);
    EXPECT_EQ(agent.ShowingAd()->Kind(), HouseAdKind::Interstitial);
    // The show has already used up the loaded ad, although its events go out only with the next
    // step.
    EXPECT_FALSE(agent.IsInterstitialReady());
    EXPECT_TRUE(events.seen.empty());
    Frames(1);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded"}));

    EXPECT_TRUE(agent.HandlePress({640, 360}));  // the ad's body: a click, taken from the game
    // No frame runs between the press and the check below: clicks and closes are reported inside
    // the call, unlike the opening.
    EXPECT_TRUE(control.PressCloseButton());
    EXPECT_EQ(agent.ShowingAd(), nullptr);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"interstitialClicked", "interstitialClosed"}));
    EXPECT_FALSE(agent.HandlePress({640, 360}));  // nothing up any more: the game gets it
}

TEST_F(MediationAgentTest, RewardedVideoPaysOutOnlyWhenItsCountdownFinished) {
    agent.Init("key");
    Frames(30);
    events.Take();
    agent.ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"unavailable", "rewardedVideoOpened",
                                                       "rewardedVideoStarted"}));
    engine.time().SetTimeScale(0);  // the game is frozen; a native ad still counts down
    // 300 frames are the whole 5 s of the ad. The reward is sent when the countdown ends, before
    // the ad is closed, so the close below adds nothing but its own event.
    Frames(60 * 5);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"rewardedVideoEnded", "rewarded:DefaultRewardedVideo"}));
    control.PressCloseButton();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"rewardedVideoClosed"}));
    Frames(30);  // the next video loads after the close
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"available"}));

    agent.ShowRewardedVideo();
    // 240 frames are 4 s of the 5 s countdown, so neither the ended event nor the reward may
    // appear.
    Frames(60 * 4);
    events.Take();
    control.PressCloseButton();  // one second early
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"rewardedVideoClosed"}));
}

TEST_F(MediationAgentTest, ClosingBeforeTheOpenEventsWereSentSendsThemFirst) {
    agent.Init("key");
    control.SetRewardedVideoAvailable(true);
    events.Take();
    agent.ShowRewardedVideo();
    // No frame has run since the show, so its opening events are still waiting. Finishing must
    // send them before the end, the reward and the close, or the adapter would see a video end
    // that never opened.
    EXPECT_TRUE(control.FinishShow());
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"unavailable", "rewardedVideoOpened",
                                        "rewardedVideoStarted", "rewardedVideoEnded",
                                        "rewarded:DefaultRewardedVideo", "rewardedVideoClosed"}));
    // Events still queued after the early send would come out a second time in this frame.
    Frames(1);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(MediationAgentTest, ShowWithNothingLoadedOrWhileAnAdIsUpFailsAtTheNextStep) {
    agent.Init("key");
    agent.ShowInterstitial();
    // Unlike the interstitial, a video is on its way, but no frame has run since Init and its
    // latency has not begun to pass.
    agent.ShowRewardedVideo();  // the first load has not answered yet
    EXPECT_EQ(agent.ShowingAd(), nullptr);
    EXPECT_TRUE(events.seen.empty());
    Frames(1);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"interstitialShowFailed:3", "rewardedVideoShowFailed:3"}));
    control.MakeInterstitialAvailable();
    control.SetRewardedVideoAvailable(true);
    events.Take();
    agent.ShowInterstitial();
    agent.ShowRewardedVideo();
    Frames(1);
    // There is no "unavailable" entry for the video: the refused show did not use it up, so its
    // availability did not change.
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded",
                                        "rewardedVideoShowFailed:4"}));
    EXPECT_TRUE(agent.IsRewardedVideoAvailable());  // the refused show kept it
}

TEST_F(MediationAgentTest, FailedShowReportsShowFailedAndNoClose) {
    agent.Init("key");
    control.MakeInterstitialAvailable();
    agent.ShowInterstitial();
    Frames(1);
    events.Take();
    // The ad had already opened. Failing it takes it down with code 5 in place of a closed event,
    // so an adapter cannot wait for the close to end a show.
    EXPECT_TRUE(control.FailShow());
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"interstitialShowFailed:5"}));
    EXPECT_FALSE(control.FailShow());
}

TEST_F(MediationAgentTest, BannerShowsAtItsPositionAfterTheLatencyAndTakesPressesThere) {
    agent.Init("key");
    agent.LoadBanner(BannerSize::Smart, BannerPosition::Top);
    Frames(29);
    EXPECT_FALSE(agent.IsBannerVisible());
    Frames(1);
    ASSERT_TRUE(agent.IsBannerVisible());
    // The rectangle is x, y, width, height with y counted up from the bottom edge: 630 + 90 = 720
    // is the top of a 1280 by 720 screen, and the Smart size spans its full width.
    EXPECT_EQ(agent.BannerRect(), (ScreenRect{0, 630, 1280, 90}));
    EXPECT_TRUE(agent.HandlePress({10, 700}));
    EXPECT_FALSE(agent.HandlePress({10, 100}));

    agent.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);  // moves the banner
    // Centred, as (1280 - 320) / 2 = 480, and resting on the bottom edge. The banner that is up
    // moves inside the call, with no new latency.
    EXPECT_EQ(agent.BannerRect(), (ScreenRect{480, 0, 320, 90}));
    agent.DestroyBanner();
    EXPECT_FALSE(agent.IsBannerVisible());
    EXPECT_FALSE(agent.HandlePress({640, 20}));
    // Twice the load latency, so a load left running by the destroyed banner would have brought it
    // back by now.
    Frames(60);
    EXPECT_FALSE(agent.IsBannerVisible());
}

TEST_F(MediationAgentTest, BannerWithoutFillKeepsTryingUntilOneLoads) {
    agent.SetConfig(Tuning(0.0f));
    agent.Init("key");
    agent.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // The first load fails after 0.5 s and the 5 s wait for the retry is still running when these
    // 3 s are over. The 6 s after the new fill rate take in that retry and its load.
    Frames(60 * 3);
    EXPECT_FALSE(agent.IsBannerVisible());
    agent.SetConfig(Tuning(1.0f));
    Frames(60 * 6);
    EXPECT_TRUE(agent.IsBannerVisible());
}

TEST_F(MediationAgentTest, JournalKeepsTheAdaptersCallsInOrder) {
    agent.SetConsent(true);
    agent.Init("app-key");
    agent.ValidateIntegration();
    agent.OnApplicationPause(true);
    agent.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // Arguments are kept as one text each, several joined by a comma as in "Smart,Bottom", so a
    // whole call sequence compares in one go.
    EXPECT_EQ(agent.Calls().All(), (std::vector<SdkCall>{{"SetConsent", "true"},
                                                         {"Init", "app-key"},
                                                         {"ValidateIntegration", ""},
                                                         {"OnApplicationPause", "true"},
                                                         {"LoadBanner", "Smart,Bottom"}}));
    EXPECT_EQ(agent.Consent(), true);
    EXPECT_TRUE(agent.IsPaused());
    EXPECT_EQ(agent.AppKey(), "app-key");
}

TEST(MediationAgentCurrent, CurrentIsTheNewestLiveAgent) {
    // Holds only if every earlier test has destroyed its agent, as the fixture does with its
    // member.
    EXPECT_EQ(MediationAgent::Current(), nullptr);
    {
        MediationAgent first;
        EXPECT_EQ(MediationAgent::Current(), &first);
        {
            MediationAgent second;
            EXPECT_EQ(MediationAgent::Current(), &second);
        }
        // Destroying the newest agent gives the place back to the one before it, not to nothing.
        EXPECT_EQ(MediationAgent::Current(), &first);
    }
    EXPECT_EQ(MediationAgent::Current(), nullptr);
}

}  // namespace
}  // namespace sdk
