// Each rewarded show the hub starts is one ticket: the first reward of that show pays its tap's
// action once, before or after the close; closes, skips, failures, other adapters' rewards,
// earlier shows' late rewards and shows no tap started pay nothing. Every row runs its events
// through the two SDK stand-ins' test controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"

namespace services {
namespace {

using Strings = std::vector<std::string>;

struct TicketCase {
    const char* name;
    Strings steps;
    Strings paid;         // the items paid, in order
    size_t strayRewards;  // rewards that paid nothing, each logged once
};

void PrintTo(const TicketCase& c, std::ostream* out) {
    *out << c.name;
}

class RewardTicket : public testing::HubFixture, public ::testing::WithParamInterface<TicketCase> {
  protected:
    RewardTicket() {
        StartedHub();
        screen = world.scene().CreateObject("screen")->AddComponent<engine::Component>();
    }

    // A tap on a locked item, as the decoration screen makes it.
    void Tap(const std::string& item) {
        hub->ShowVideoAd([this, item] { paid.push_back(item); }, nullptr, screen);
    }

    void Run(const std::string& step) {
        SCOPED_TRACE(step);
        if (step == "mediation loads") {
            control.SetRewardedVideoAvailable(true);
        } else if (step == "video-ads loads") {
            unityAds->RequestVideoAd();
            control.SetPlacementReady("rewardedVideo", true);
            unityAds->PollPlacements();
        } else if (step == "tap A" || step == "tap B") {
            Tap(step.substr(4));
        } else if (step == "watched to the end") {
            ASSERT_TRUE(control.FinishShow());
        } else if (step == "closed early") {
            ASSERT_TRUE(control.SkipShow());
        } else if (step == "show fails") {
            ASSERT_TRUE(control.FailShow());
        } else if (step == "mediation reward") {
            control.FireRewardedVideoRewarded();
        } else if (step == "screen forgets") {
            hub->ForgetRewardedVideo(*screen);
        } else if (step == "screen destroyed") {
            world.scene().DestroyImmediate(screen->gameObject());
        } else if (step == "forced video-ads show") {
            unityAds->ShowForcedVideoAd();
            control.SetPlacementReady("rewardedVideo", true);
            unityAds->PollPlacements();
            ASSERT_TRUE(control.IsShowing());
        } else {
            FAIL() << "unknown step";
        }
    }

    engine::Component* screen = nullptr;
    Strings paid;
};

TEST_P(RewardTicket, PaysTheTapThatStartedTheShowOnce) {
    engine::LogCapture log;
    for (const std::string& step : GetParam().steps) Run(step);
    EXPECT_EQ(paid, GetParam().paid);
    size_t strays = 0;
    for (const std::string& line : NorqLines(log))
        strays += line.find("belongs to no open rewarded show") != std::string::npos;
    EXPECT_EQ(strays, GetParam().strayRewards);
}

INSTANTIATE_TEST_SUITE_P(
    EventOrders, RewardTicket,
    ::testing::Values(
        // The mediation stand-in sends ended and rewarded, then closed.
        TicketCase{"RewardThenClose", {"mediation loads", "tap A", "watched to the end"}, {"A"}, 0},
        TicketCase{"CloseThenReward",
                   {"mediation loads", "tap A", "closed early", "mediation reward"},
                   {"A"},
                   0},
        TicketCase{
            "VideoAdsFinished", {"video-ads loads", "tap A", "watched to the end"}, {"A"}, 0},
        TicketCase{"SecondRewardOfTheSameShow",
                   {"mediation loads", "tap A", "watched to the end", "mediation reward"},
                   {"A"},
                   1},
        TicketCase{"CloseAlone", {"mediation loads", "tap A", "closed early"}, {}, 0},
        TicketCase{"ShowFailedThenAStrayReward",
                   {"mediation loads", "tap A", "show fails", "mediation reward"},
                   {},
                   1},
        TicketCase{"VideoAdsSkipThenAStrayReward",
                   {"video-ads loads", "tap A", "closed early", "mediation reward"},
                   {},
                   1},
        TicketCase{"VideoAdsFailed", {"video-ads loads", "tap A", "show fails"}, {}, 0},
        TicketCase{"TheOtherAdaptersRewardDuringAShow",
                   {"video-ads loads", "tap A", "mediation reward", "watched to the end"},
                   {"A"},
                   1},
        // The first show was closed early; its reward arrives after the second show was asked
        // for, before that show opened.
        TicketCase{"TwoMediationShowsWithALateRewardFromTheFirst",
                   {"mediation loads", "tap A", "closed early", "mediation loads", "tap B",
                    "mediation reward", "watched to the end"},
                   {"B"},
                   1},
        TicketCase{"TwoShowsOnTwoNetworksWithALateRewardFromTheFirst",
                   {"mediation loads", "tap A", "closed early", "video-ads loads", "tap B",
                    "mediation reward", "watched to the end"},
                   {"B"},
                   1},
        // No video is loaded for the second tap: the running show keeps its ticket.
        TicketCase{"ASecondItemTappedDuringAShow",
                   {"mediation loads", "tap A", "tap B", "watched to the end"},
                   {"A"},
                   0},
        TicketCase{"ScreenLeftDuringTheShow",
                   {"mediation loads", "tap A", "screen forgets", "watched to the end"},
                   {},
                   1},
        TicketCase{
            "ScreenDestroyedBetweenCloseAndReward",
            {"mediation loads", "tap A", "closed early", "screen destroyed", "mediation reward"},
            {},
            1},
        TicketCase{"AShowNoTapStarted",
                   {"forced video-ads show", "watched to the end", "mediation loads", "tap A",
                    "watched to the end"},
                   {"A"},
                   1}),
    [](const ::testing::TestParamInfo<TicketCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services
