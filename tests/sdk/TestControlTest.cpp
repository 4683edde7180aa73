// The test control fires every raw mediation event in any order, each to its own event, without
// changing what the stand-in holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdk/TestControl.h"

namespace sdk {
namespace {

TEST(SdkTestControl, EveryRawEventReachesItsOwnEventAndLeavesTheStateAlone) {
    // The agent is neither initialised nor stepped in this test, so every event below has to be
    // fired inside the control's own call.
    MediationAgent agent;
    TestControl control(&agent, nullptr);
    std::vector<std::string> seen;
    // The returned handler takes any arguments and ignores them, so one helper fits events that
    // carry nothing, an error, a flag or a reward. It keeps just the pointer to the name, which is
    // fine for string literals.
    auto note = [&](const char* name) {
        return [&seen, name](auto&&...) { seen.push_back(name); };
    };
    MediationEvents& e = agent.events;
    e.interstitialReady.Subscribe(note("ready"));
    e.interstitialLoadFailed.Subscribe(note("loadFailed"));
    e.interstitialShowSucceeded.Subscribe(note("showSucceeded"));
    e.interstitialShowFailed.Subscribe(note("showFailed"));
    e.interstitialClicked.Subscribe(note("clicked"));
    e.interstitialOpened.Subscribe(note("opened"));
    e.interstitialClosed.Subscribe(note("closed"));
    e.rewardedVideoOpened.Subscribe(note("videoOpened"));
    e.rewardedVideoClosed.Subscribe(note("videoClosed"));
    e.rewardedVideoAvailabilityChanged.Subscribe(note("availability"));
    e.rewardedVideoStarted.Subscribe(note("videoStarted"));
    e.rewardedVideoEnded.Subscribe(note("videoEnded"));
    e.rewardedVideoRewarded.Subscribe(note("rewarded"));
    e.rewardedVideoShowFailed.Subscribe(note("videoShowFailed"));

    // Backwards through the table, so no event relies on a sensible order.
    struct Case {
        // The common type lets calls with and without an argument sit in one table.
        std::function<void()> fire;
        const char* expected;
    };
    std::vector<Case> cases = {
        {[&] { control.FireRewardedVideoShowFailed(); }, "videoShowFailed"},
        {[&] { control.FireRewardedVideoRewarded(); }, "rewarded"},
        {[&] { control.FireRewardedVideoEnded(); }, "videoEnded"},
        {[&] { control.FireRewardedVideoStarted(); }, "videoStarted"},
        {[&] { control.FireRewardedVideoAvailabilityChanged(true); }, "availability"},
        {[&] { control.FireRewardedVideoClosed(); }, "videoClosed"},
        {[&] { control.FireRewardedVideoOpened(); }, "videoOpened"},
        {[&] { control.FireInterstitialClosed(); }, "closed"},
        {[&] { control.FireInterstitialOpened(); }, "opened"},
        {[&] { control.FireInterstitialClicked(); }, "clicked"},
        {[&] { control.FireInterstitialShowFailed(); }, "showFailed"},
        {[&] { control.FireInterstitialShowSucceeded(); }, "showSucceeded"},
        {[&] { control.FireInterstitialLoadFailed(); }, "loadFailed"},
        {[&] { control.FireInterstitialReady(); }, "ready"},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.fire();
        // Comparing the whole list, not just looking for the name, also catches a call that fires
        // a second event or fires its own twice.
        EXPECT_EQ(seen, (std::vector<std::string>{c.expected}));
    }
    // Ready and available were both fired above, yet the agent holds no ad: the raw calls only
    // notify. A test that needs an ad to show must use the state-changing calls, such as
    // MakeInterstitialAvailable.
    EXPECT_FALSE(agent.IsInterstitialReady());
    EXPECT_FALSE(agent.IsRewardedVideoAvailable());
    EXPECT_FALSE(control.IsShowing());
}

TEST(SdkTestControl, StateChangesSendTheirEventAndDropALoadUnderWay) {
    MediationAgent agent;
    TestControl control(&agent, nullptr);
    std::vector<std::string> seen;
    agent.events.interstitialReady.Subscribe([&] { seen.push_back("ready"); });
    agent.events.interstitialLoadFailed.Subscribe(
        [&](AdError e) { seen.push_back("failed:" + std::to_string(e.code)); });
    agent.Init("key");
    agent.LoadInterstitial();
    // The load has been asked for but not stepped. This call drops it and reports the failure with
    // code 2 itself.
    control.MakeInterstitialUnavailable();
    // One large step instead of many frames; a load still pending would add a ready entry to the
    // list checked next.
    agent.Step(10.0);  // the dropped load never answers
    EXPECT_EQ(seen, (std::vector<std::string>{"failed:2"}));
    // Unlike FireInterstitialReady this changes what the agent holds as well as sending the event,
    // and both have happened when the call returns.
    control.MakeInterstitialAvailable();
    EXPECT_TRUE(agent.IsInterstitialReady());
    EXPECT_EQ(seen, (std::vector<std::string>{"failed:2", "ready"}));
}

}  // namespace
}  // namespace sdk
