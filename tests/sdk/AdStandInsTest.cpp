// The stand-ins as the platform runs them: drawn over the game after the end-of-frame routines
// (so a capture never contains them), and their presses never reaching the game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSourceScripted.h"
#include "engine/render/Renderer.h"
#include "sdk/AdStandIns.h"
#include "sdk/TestControl.h"
#include "support/Frames.h"

namespace sdk {
namespace {

using testsupport::kFrame;

// Captures the screen at the end of every frame, as the game's plate capture does.
class EndOfFrameCapture : public engine::Component {
  public:
    // Captures stay off until a test sets this, and each wanted frame replaces the last picture,
    // so a test reads the newest one after running frames.
    bool wanted = false;
    engine::TexturePtr last;
    // The loop has no exit of its own; it suspends at every co_await and so takes one turn per
    // frame.
    engine::Routine Watch() {
        for (;;) {
            co_await engine::WaitForEndOfFrame();
            if (wanted) last = engine::Renderer::Current()->CaptureScreen();
        }
    }

  protected:
    void Start() override { StartRoutine(Watch()); }
};

// The game underneath: counts the presses it sees.
class GamePresses : public engine::Component {
  public:
    // The fixture sets this right after adding the component; Update uses it unchecked, so it must
    // be set before the first frame runs.
    engine::Input* input = nullptr;
    // Neither total is ever reset here: a test either relies on its fresh fixture or compares with
    // a value it read earlier.
    int downs = 0;
    int backKeys = 0;

  protected:
    void Update() override {
        if (input->GetMouseButtonDown(0)) ++downs;
        if (input->GetKeyDown(engine::Key::Escape)) ++backKeys;
    }
};

// Each test gets its own engine, game object and ads. Time passes only through Frames, so a test
// queues input or readies an ad first, then runs frames, then looks at the results.
class AdStandInsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = engine::Renderer::CreateHeadless(engine, 1280, 720);
        // The hook looks up ads when a frame runs, not when it is added, so it can be registered
        // before ads exists. No frame may run until SetUp has created it.
        ASSERT_NE(renderer, nullptr);
        // As the platform does: input is read first in the frame, through the ads' filter.
        engine.AddHook(engine::FrameStep::BeginFrame,
                       [this] { input.BeginFrame(ads->FilteredInput(script)); });
        StandInConfig config;
        // At sixty frames a second the load takes 30 frames and the countdown 180; the frame
        // counts in the tests below follow from these two values.
        config.loadLatencySeconds = 0.5f;
        config.adSeconds = 3.0f;
        ads = std::make_unique<AdStandIns>(engine, config, renderer.get());
        control = std::make_unique<TestControl>(&ads->mediation, &ads->videoAds);
        auto* game = engine.scene().CreateObject("game");
        presses = game->AddComponent<GamePresses>();
        presses->input = &input;
        capture = game->AddComponent<EndOfFrameCapture>();
        ads->mediation.Init("key");
        ads->videoAds.Initialize("game", true);
    }
    // Taken down in reverse order of creation: control holds pointers into ads, and ads was given
    // the renderer's pointer. The engine's hook still refers to ads, so no frame may run after
    // this.
    void TearDown() override {
        control.reset();
        ads.reset();
        renderer.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // Reads the screen after the frame has finished, so the ads are in it, unlike the picture
    // EndOfFrameCapture takes. Small y values are at the bottom.
    engine::Color32 Screen(int x, int y) { return renderer->CaptureScreen()->GetPixel32(x, y); }
    static engine::Vec2 CloseButtonCentre() {
        // The size must match the headless renderer's, or the taps would land beside the drawn
        // button.
        ScreenRect r = HouseAd::CloseButtonRect(1280, 720);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Input input;
    engine::InputSourceScripted script;
    std::unique_ptr<AdStandIns> ads;
    std::unique_ptr<TestControl> control;
    // Plain pointers to components of the scene's game object; the scene owns them, so they are
    // good only while that object lives.
    GamePresses* presses = nullptr;
    EndOfFrameCapture* capture = nullptr;
};

// Compares red, green and blue one by one and leaves alpha out; a tolerance of 0 asks for an exact
// match.
void ExpectNear(engine::Color32 actual, engine::Color32 expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(AdStandInsTest, TheHouseAdCoversTheScreenButNeverTheCapture) {
    capture->wanted = true;
    control->MakeInterstitialAvailable();
    ads->mediation.ShowInterstitial();
    Frames(2);
    // The bottom of the ad's picture: its purple sky (#7b4bb8).
    ExpectNear(Screen(640, 4), {123, 75, 184, 255}, 24);
    engine::Vec2 close = CloseButtonCentre();
    // Twenty pixels above the centre is still on the button, which is at least 80 high. The sky
    // check above allows red down to 99, so a value under 90 cannot be sky.
    engine::Color32 button = Screen(static_cast<int>(close.x), static_cast<int>(close.y) + 20);
    EXPECT_LT(button.r, 90);  // the dark close button, not the sky behind it
    ASSERT_NE(capture->last, nullptr);
    // The game object draws nothing, so its picture is pure black and any trace of the ad would
    // fail the exact match.
    ExpectNear(capture->last->GetPixel32(640, 4), {0, 0, 0, 255}, 0);  // the game only

    EXPECT_TRUE(control->SkipShow());
    Frames(1);
    ExpectNear(Screen(640, 4), {0, 0, 0, 255}, 0);
}

TEST_F(AdStandInsTest, TheBannerIsDrawnWhereItTakesPresses) {
    capture->wanted = true;
    ads->mediation.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // One frame more than the 30 that the half-second load takes.
    Frames(31);
    ASSERT_TRUE(ads->mediation.IsBannerVisible());
    ScreenRect place = ads->mediation.BannerRect();
    // The lower left and upper right corners together show that the banner spans the full width
    // and its whole reported height; two pixels above that, the screen must be the game's black.
    EXPECT_NE(Screen(2, 2), (engine::Color32{0, 0, 0, 255}));
    EXPECT_NE(Screen(1277, static_cast<int>(place.height) - 2), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(Screen(640, static_cast<int>(place.height) + 2), (engine::Color32{0, 0, 0, 255}));
    ExpectNear(capture->last->GetPixel32(2, 2), {0, 0, 0, 255}, 0);

    int64_t next = script.NextFrame();
    script.QueueTap(next, {640, 40});       // on the banner
    script.QueueTap(next + 3, {640, 400});  // above it
    Frames(6);
    // Exactly one: 2 would mean the banner let its tap through, 0 that the filter also took the
    // tap above it.
    EXPECT_EQ(presses->downs, 1);
}

TEST_F(AdStandInsTest, ATapOnTheCloseButtonClosesTheAdAndNeverReachesTheGame) {
    control->SetPlacementReady("rewardedVideo", true);
    // A list rather than a single value, so that a second callback for the same show would be
    // noticed.
    std::vector<ShowResult> results;
    ads->videoAds.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    Frames(60 * 3);  // the countdown runs out
    int64_t next = script.NextFrame();
    script.QueueTouch(next, 1, engine::TouchPhase::Began, CloseButtonCentre());
    script.QueueTouch(next + 1, 1, engine::TouchPhase::Ended, CloseButtonCentre());
    // The key falls on the same frame as the touch, so two requests to close arrive together; the
    // show must still report just one result.
    script.QueueKey(next, engine::Key::Escape);
    Frames(3);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
    EXPECT_EQ(ads->videoAds.ShowingAd(), nullptr);
    EXPECT_EQ(presses->downs, 0);

    script.QueueTap(script.NextFrame(), CloseButtonCentre());  // the ad is gone: the game's
    Frames(3);
    EXPECT_EQ(presses->downs, 1);
}

// The back key on each kind of house ad, before and after its countdown: it closes the ad as
// the close button would (a rewarded video pays only once its countdown has run out), and the
// game never hears that key; once the ad is gone the key is the game's again.
TEST_F(AdStandInsTest, TheBackKeyClosesTheHouseAdAsItsCloseButtonWould) {
    enum class Ad { MediationInterstitial, MediationRewarded, VideoAdsRewarded };
    // The columns countdownOver and paid are the input and the expected outcome; an interstitial
    // has no reward, so its paid is false.
    struct Case {
        const char* name;
        Ad ad;
        bool countdownOver;
        bool paid;
    } cases[] = {
        {"mediation interstitial", Ad::MediationInterstitial, false, false},
        {"mediation rewarded, early", Ad::MediationRewarded, false, false},
        {"mediation rewarded, watched", Ad::MediationRewarded, true, true},
        {"video-ads rewarded, early", Ad::VideoAdsRewarded, false, false},
        {"video-ads rewarded, watched", Ad::VideoAdsRewarded, true, true},
    };
    int rewards = 0, closes = 0;
    ads->mediation.events.rewardedVideoRewarded.Subscribe([&](RewardPlacement) { ++rewards; });
    ads->mediation.events.interstitialClosed.Subscribe([&] { ++closes; });
    ads->mediation.events.rewardedVideoClosed.Subscribe([&] { ++closes; });
    std::vector<ShowResult> results;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subscriptions are made once and outlive each row, so the counts start again here;
        // backKeys keeps running and is compared by difference instead.
        rewards = closes = 0;
        results.clear();
        const int backKeysBefore = presses->backKeys;
        switch (c.ad) {
            case Ad::MediationInterstitial:
                control->MakeInterstitialAvailable();
                ads->mediation.ShowInterstitial();
                break;
            case Ad::MediationRewarded:
                control->SetRewardedVideoAvailable(true);
                ads->mediation.ShowRewardedVideo();
                break;
            case Ad::VideoAdsRewarded:
                control->SetPlacementReady("rewardedVideo", true);
                ads->videoAds.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
                break;
        }
        ASSERT_TRUE(ads->CoversScreen());
        // 182 frames take the ad just past its 180-frame countdown, while 2 frames leave it barely
        // begun.
        Frames(c.countdownOver ? 60 * 3 + 2 : 2);
        script.QueueKey(script.NextFrame(), engine::Key::Escape);
        Frames(2);
        EXPECT_FALSE(ads->CoversScreen()) << "the back key closes the ad";
        EXPECT_EQ(presses->backKeys, backKeysBefore) << "the game never hears it";
        if (c.ad == Ad::VideoAdsRewarded) {
            EXPECT_EQ(results, (std::vector<ShowResult>{c.paid ? ShowResult::Finished
                                                               : ShowResult::Skipped}));
        } else {
            // Both closed events feed one counter, so this also fails if an ad reports its closing
            // twice.
            EXPECT_EQ(closes, 1);
            EXPECT_EQ(rewards, c.paid ? 1 : 0);
        }
        script.QueueKey(script.NextFrame(), engine::Key::Escape);
        Frames(2);
        EXPECT_EQ(presses->backKeys, backKeysBefore + 1) << "no ad up: the key is the game's";
    }
}

TEST(HouseAdTest, TheCloseButtonIsAtLeast80PixelsOnEveryScreenAndInsideIt) {
    struct Size {
        // The sizes cover upright and sideways screens; at 320x240 the 80-pixel minimum already
        // takes a third of the height.
        int width, height;
    } sizes[] = {{1280, 720}, {720, 1280}, {640, 360}, {320, 240}, {1920, 1080}, {2560, 1440}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        ScreenRect r = HouseAd::CloseButtonRect(size.width, size.height);
        EXPECT_GE(r.width, 80);
        EXPECT_GE(r.height, 80);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, size.width);
        EXPECT_LE(r.y + r.height, size.height);
    }
}

TEST_F(AdStandInsTest, TheBadgeCountsDownAndNamesTheReward) {
    // These ads are made directly and stepped by hand, so no frames run. The badge rounds the
    // remaining time up: 3.0 - 2.5 leaves 0.5 and reads 1, and 5.0 - 0.01 leaves 4.99 and reads 5.
    HouseAd rewarded(HouseAdKind::RewardedVideo, "n", "p", 3.0);
    EXPECT_EQ(AdOverlay::BadgeText(rewarded), "Reward in 3");
    rewarded.Step(2.5);
    EXPECT_EQ(AdOverlay::BadgeText(rewarded), "Reward in 1");
    rewarded.Step(0.5);
    EXPECT_EQ(AdOverlay::BadgeText(rewarded), "Reward earned");
    HouseAd interstitial(HouseAdKind::Interstitial, "n", "p", 5.0);
    interstitial.Step(0.01);
    EXPECT_EQ(AdOverlay::BadgeText(interstitial), "Ad 5");
}

// Once the reward is earned the close button pulses inside its press area, showing the way back
// to the game; before that, and on an interstitial, it stands still.
TEST_F(AdStandInsTest, TheCloseButtonPulsesOnceTheRewardIsEarned) {
    HouseAd rewarded(HouseAdKind::RewardedVideo, "n", "p", 3.0);
    HouseAd interstitial(HouseAdKind::Interstitial, "n", "p", 3.0);
    // Both ads advance in step, so the interstitial shows that the end of a countdown alone does
    // not start the pulse.
    for (HouseAd* ad : {&rewarded, &interstitial}) ad->Step(2.9);
    EXPECT_EQ(AdOverlay::CloseButtonScale(rewarded), 1.0f) << "the reward is not earned yet";
    for (HouseAd* ad : {&rewarded, &interstitial}) ad->Step(0.1);
    EXPECT_NEAR(AdOverlay::CloseButtonScale(rewarded), 1.0f, 1e-4f)
        << "the beat starts at full size";
    // The extremes start at the opposite ends, so the first sample sets largest, and smallest
    // drops only if the button really shrinks.
    float smallest = 1, largest = 0;
    // Sixty steps make one second, which has to include both the smallest and the full size.
    // Samples can fall beside the exact turning points, hence the 0.01 tolerance below.
    for (int step = 0; step < 60; ++step) {
        for (HouseAd* ad : {&rewarded, &interstitial}) ad->Step(1.0 / 60);
        const float scale = AdOverlay::CloseButtonScale(rewarded);
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        EXPECT_EQ(AdOverlay::CloseButtonScale(interstitial), 1.0f);
    }
    EXPECT_NEAR(smallest, AdOverlay::kCloseButtonSmallest, 0.01f);
    EXPECT_NEAR(largest, 1.0f, 0.01f);
    // The check above would accept 1.01, so this one sets the strict upper limit.
    EXPECT_LE(largest, 1.0f) << "drawn inside its press area";
}

}  // namespace
}  // namespace sdk
