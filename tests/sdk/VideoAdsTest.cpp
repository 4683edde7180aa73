// The video-ads stand-in: placements polled for readiness, shows answered by one result.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "sdk/TestControl.h"
#include "sdk/VideoAds.h"
#include "support/Frames.h"

namespace sdk {
namespace {

using testsupport::kFrame;

// In frames of 1/60 s: 30 for a load, 120 until a retry and 180 for the countdown of an ad.
StandInConfig Tuning(float fill = 1.0f) {
    StandInConfig c;
    c.fillRate = fill;
    c.loadLatencySeconds = 0.5f;
    c.retrySeconds = 2.0f;
    c.adSeconds = 3.0f;
    return c;
}

class VideoAdsTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // Shows the ready placement and records every result it calls back with.
    void ShowRecorded(const std::string& placement) {
        // Results are appended, not overwritten, so a callback that came twice would show as a
        // second entry.
        ads.Show(placement, [this](ShowResult r) { results.push_back(r); });
    }
    // The first query is there for its effect: asking for a placement is what starts its load. The
    // assertion ends only this helper when it fails, so the calling test would still run on.
    void MakeReady(const std::string& placement) {
        ads.IsReady(placement);
        Frames(30);
        ASSERT_TRUE(ads.IsReady(placement));
    }
    engine::Engine engine;
    VideoAds ads{Tuning(), &engine};
    TestControl control{nullptr, &ads};
    std::vector<ShowResult> results;
};

TEST_F(VideoAdsTest, APlacementLoadsFromItsFirstQueryAfterInitialisation) {
    EXPECT_FALSE(ads.IsReady("video"));
    Frames(60);
    ads.Initialize("game-id", true);
    // The query and the 60 frames before Initialize count for nothing: the full 30 frames of
    // latency start here.
    EXPECT_FALSE(ads.IsReady("video"));  // not known before: starts loading now
    Frames(29);
    EXPECT_FALSE(ads.IsReady("video"));
    Frames(1);
    EXPECT_TRUE(ads.IsReady("video"));
    // Placements load separately. This one is asked for the first time, so it is not ready
    // although "video" is.
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    EXPECT_EQ(ads.GameId(), "game-id");
    EXPECT_TRUE(ads.TestMode());
}

TEST_F(VideoAdsTest, NoFillRetriesAfterTheRetryTime) {
    ads.SetConfig(Tuning(0.0f));
    ads.Initialize("game-id", false);
    ads.IsReady("video");
    // 3 s take in the first load at 0.5 s and a retry that also finds no ad.
    Frames(60 * 3);
    EXPECT_FALSE(ads.IsReady("video"));
    ads.SetConfig(Tuning(1.0f));
    // A retry wait of 2 s and a load of 0.5 s fit into these 3 s wherever the cycle stood.
    Frames(60 * 3);  // the next retry finds an ad
    EXPECT_TRUE(ads.IsReady("video"));
}

TEST_F(VideoAdsTest, ShowCallsBackOnceWithFinishedOnlyWhenTheCountdownRanOut) {
    ads.Initialize("game-id", false);
    MakeReady("rewardedVideo");
    ShowRecorded("rewardedVideo");
    ASSERT_NE(ads.ShowingAd(), nullptr);
    EXPECT_EQ(ads.ShowingAd()->Kind(), HouseAdKind::RewardedVideo);
    // Showing uses up the ad at once, while it is still on screen.
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    // 2 s of the 3 s countdown, so closing now counts as skipped.
    Frames(60 * 2);
    control.PressCloseButton();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));

    Frames(30);  // the placement loaded its next ad after the close
    ShowRecorded("rewardedVideo");
    Frames(60 * 3);
    EXPECT_TRUE(ads.HandlePress({100, 100}));  // the body: taken, nothing else
    // The countdown has run out, but the result waits for the close: still just the entry from the
    // first show.
    EXPECT_EQ(results.size(), 1u);
    control.PressCloseButton();
    // Gives a second callback a whole second to turn up before the list is compared.
    Frames(60);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
}

TEST_F(VideoAdsTest, ShowOfAnUnreadyPlacementOrDuringAnotherAdFailsAtTheNextStep) {
    ads.Initialize("game-id", false);
    ShowRecorded("rewardedVideo");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads.ShowingAd(), nullptr);
    // The failure comes with the next step and not inside Show, so a caller is never called back
    // before its own call returns.
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));

    results.clear();
    control.SetPlacementReady("video", true);
    control.SetPlacementReady("rewardedVideo", true);
    // Shown without a callback, so the one result recorded below can only belong to the refused
    // show.
    ads.Show("video");
    ShowRecorded("rewardedVideo");
    Frames(1);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
    // A refused show does not use up the placement's ad.
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    EXPECT_EQ(ads.ShowingAd()->Placement(), "video");
}

TEST_F(VideoAdsTest, TestControlDeliversEachResultExactlyOnce) {
    ads.Initialize("game-id", false);
    for (ShowResult result : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
        results.clear();
        control.SetPlacementReady("rewardedVideo", true);
        ShowRecorded("rewardedVideo");
        EXPECT_TRUE(control.DeliverShowResult(result));
        // The first delivery took the ad down, so there is no show left to answer and the call
        // reports false.
        EXPECT_FALSE(control.DeliverShowResult(result));
        Frames(5);
        EXPECT_EQ(results, (std::vector<ShowResult>{result}));
    }
}

TEST_F(VideoAdsTest, EmptyGameIdLogsOnceAndNothingBecomesReady) {
    engine::LogCapture log;
    ads.Initialize("", false);
    EXPECT_EQ(log.Count("without a game id"), 1u);
    ads.IsReady("video");
    // 2 s, four times the load latency, so a load started by the query would have finished.
    Frames(120);
    EXPECT_FALSE(ads.IsReady("video"));
}

TEST_F(VideoAdsTest, MetaDataIsKeptByCategoryAndLaterValuesReplaceEarlierOnes) {
    MetaData gdpr("gdpr");
    gdpr.Set("consent", "false");
    ads.SetMetaData(gdpr);
    gdpr.Set("consent", "true");
    ads.SetMetaData(gdpr);
    EXPECT_EQ(ads.MetaDataValue("gdpr", "consent"), std::optional<std::string>("true"));
    // A key that was never set gives no value at all, which a caller can tell apart from a stored
    // one.
    EXPECT_EQ(ads.MetaDataValue("gdpr", "other"), std::nullopt);
    // The journal writes meta data as category, colon, key, equals sign and value.
    EXPECT_EQ(ads.Calls().All().back(), (SdkCall{"SetMetaData", "gdpr:consent=true"}));
}

}  // namespace
}  // namespace sdk
