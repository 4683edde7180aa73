// Tweens sampled at chosen times: start, middle (with easing), end, delay, reverse, reset, the
// three play styles, paused time, and the four kinds of value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UITestScene.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UISprite.h"

namespace ui {
namespace {

using testing::UITestScene;

// Plays tweens for a chosen stretch of frames, then checks the value written to the object,
// whether the tween still runs and how often it reported its end. Rules that one position tween
// can show sit in a table: the parameterised test builds a one-second tween from x 0 to 100, lets
// the row's setup adjust and start it, and compares three results, so an expected x reads as
// percent of the way. Rules that need several calls in order, such as reverse, reset and replay
// from a handler, have tests of their own.
struct TweenCase {
    const char* name;
    std::function<void(TweenPosition&)> setup;  // before PlayForward (or instead of it)
    double seconds;                             // game time played
    float expectedX;
    bool stillPlaying;
    int finishedCalls;
};

class TweenTimes : public ::testing::TestWithParam<TweenCase> {};

TEST_P(TweenTimes, ValueAtTime) {
    const TweenCase& c = GetParam();
    UITestScene ui;
    engine::GameObject* object = ui.Create("moving");
    auto* tween = object->AddComponent<TweenPosition>();
    // Switched off before the idle frame below, so that frame adds no progress and time counts
    // only from the row's own play call.
    tween->SetEnabled(false);
    tween->from = {0, 0, 0};
    tween->to = {100, 0, 0};
    tween->duration = 1;
    int finished = 0;
    tween->onFinished.Add([&] { ++finished; });
    ui.Frames(1);
    // Runs after the defaults above, so a row can override the duration, delay, style or easing
    // before it starts the tween.
    c.setup(*tween);
    ui.Seconds(c.seconds);
    EXPECT_NEAR(object->transform().localPosition.x, c.expectedX, 0.01f);
    EXPECT_EQ(tween->enabled(), c.stillPlaying);
    EXPECT_EQ(finished, c.finishedCalls);
}

void Forward(TweenPosition& t) {
    t.PlayForward();
}

// The first row expects one whole frame of progress after one frame: the frame that follows the
// play call already counts, with no extra frame spent on starting.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTimes,
    ::testing::Values(TweenCase{"FirstFrameAfterThePlay", Forward, testing::kFrame,
                                100 * testing::kFrame, true, 0},
                      TweenCase{"LinearHalfway", Forward, 0.5, 50, true, 0},
                      TweenCase{"EaseInHalfway",
                                [](TweenPosition& t) {
                                    // At half time the eased factor is 0.5 x 0.5 = 0.25, hence x =
                                    // 25 where the linear row gives 50.
                                    t.method = Ease::EaseIn;
                                    t.PlayForward();
                                },
                                0.5, 25, true, 0},
                      TweenCase{"EaseOutHalfway",
                                [](TweenPosition& t) {
                                    // Mirror of ease-in: 1 - 0.5 x 0.5 = 0.75, hence x = 75.
                                    t.method = Ease::EaseOut;
                                    t.PlayForward();
                                },
                                0.5, 75, true, 0},
                      TweenCase{"EndsAtToAndStops", Forward, 1, 100, false, 1},
                      TweenCase{"StaysAtEndAfterwards", Forward, 3, 100, false, 1},
                      TweenCase{"DelayHoldsTheStart",
                                [](TweenPosition& t) {
                                    // The delay uses up the whole half second played: x is still
                                    // 0, yet the tween must count as enabled while it waits.
                                    t.delay = 0.5;
                                    t.PlayForward();
                                },
                                0.5, 0, true, 0},
                      TweenCase{"DelayThenHalfway",
                                [](TweenPosition& t) {
                                    // The delay comes on top of the duration: 1.0 s played less
                                    // 0.5 s of delay leaves 0.5 s of movement, so x = 50.
                                    t.delay = 0.5;
                                    t.PlayForward();
                                },
                                1.0, 50, true, 0},
                      TweenCase{"LoopStartsOver",
                                [](TweenPosition& t) {
                                    // 1.25 s is one full pass and a quarter of the next, so x =
                                    // 25. Passing the end in a loop must not call the finished
                                    // handler.
                                    t.style = UITweener::Style::Loop;
                                    t.PlayForward();
                                },
                                1.25, 25, true, 0},
                      TweenCase{"PingPongComesBack",
                                [](TweenPosition& t) {
                                    // After the turn at 1 s the tween runs back for 0.25 s: 100 -
                                    // 25 = 75. The turn does not count as finishing either.
                                    t.style = UITweener::Style::PingPong;
                                    t.PlayForward();
                                },
                                1.25, 75, true, 0},
                      TweenCase{"PausedGameHoldsTheTween",
                                [](TweenPosition& t) {
                                    // Frames still run at time scale 0, so this shows that the
                                    // tween follows scaled time: half a second of frames moves it
                                    // nowhere.
                                    t.engine().time().SetTimeScale(0);
                                    t.PlayForward();
                                },
                                0.5, 0, true, 0},
                      TweenCase{"IgnoringTimeScalePlaysWhilePaused",
                                [](TweenPosition& t) {
                                    t.engine().time().SetTimeScale(0);
                                    t.ignoreTimeScale = true;
                                    t.PlayForward();
                                },
                                0.5, 50, true, 0},
                      TweenCase{"ZeroDurationJumpsToTheEnd",
                                [](TweenPosition& t) {
                                    // One frame is enough to reach the end and finish once;
                                    // progress must not depend on dividing by the duration.
                                    t.duration = 0;
                                    t.PlayForward();
                                },
                                testing::kFrame, 100, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, ReverseRunsBackToFromAndFinishes) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("moving");
    auto* tween = object->AddComponent<TweenPosition>();
    tween->to = {100, 0, 0};
    int finished = 0;
    tween->onFinished.Add([&] { ++finished; });
    tween->PlayForward();
    ui.Seconds(1);
    ASSERT_EQ(finished, 1);
    // The tween has finished and switched itself off here, so this call must also switch it on
    // again. It starts from x = 100 and needs the full second to get back.
    tween->PlayReverse();
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localPosition.x, 50, 0.01f);
    EXPECT_EQ(tween->direction(), -1);
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localPosition.x, 0, 0.01f);
    EXPECT_FALSE(tween->enabled());
    // Reaching `from` counts as an end too: one call for the forward run and one for the reverse
    // run.
    EXPECT_EQ(finished, 2);
}

TEST(Tween, ResetToBeginningThenPlayForwardReplaysFromTheStart) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("moving");
    auto* tween = object->AddComponent<TweenPosition>();
    tween->to = {100, 0, 0};
    tween->PlayForward();
    ui.Seconds(0.75);
    tween->PlayReverse();  // even after a reverse play, reset goes back to `from`
    ui.Seconds(0.25);
    tween->ResetToBeginning();
    // No frame runs between the reset and this check, so the reset itself must write the start
    // value to the object. Before it x was about 50: 75 forward, 25 back.
    EXPECT_EQ(object->transform().localPosition.x, 0);
    EXPECT_EQ(tween->tweenFactor(), 0);
    tween->PlayForward();
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localPosition.x, 50, 0.01f);
}

TEST(Tween, AFinishedHandlerMayReplayTheTween) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("moving");
    auto* tween = object->AddComponent<TweenPosition>();
    tween->to = {100, 0, 0};
    int finished = 0;
    // The handler restarts the tween while its end is still being reported. The tween must not
    // switch itself off after the handler returns, or the replay would be lost.
    tween->onFinished.Add([&] {
        ++finished;
        UITweener::current->ResetToBeginning();
        UITweener::current->PlayForward();
    });
    tween->PlayForward();
    ui.Seconds(2.5);
    // Ends fall at 1 s and 2 s; the remaining 0.5 s is the third run, at x = 50.
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(tween->enabled());
    EXPECT_NEAR(object->transform().localPosition.x, 50, 0.01f);
}

TEST(Tween, EachKindMovesItsOwnValue) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("widget");
    auto* sprite = object->AddComponent<UISprite>();

    auto* scale = object->AddComponent<TweenScale>();
    scale->from = {1, 1, 1};
    scale->to = {3, 2, 1};
    auto* rotation = object->AddComponent<TweenRotation>();
    rotation->to = {0, 0, 90};
    auto* alpha = object->AddComponent<TweenAlpha>();
    alpha->from = 1;
    alpha->to = 0;
    // All three run side by side on one object, so a tween that wrote to another's value would
    // upset the halfway numbers below.
    for (UITweener* t : std::initializer_list<UITweener*>{scale, rotation, alpha}) t->PlayForward();

    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 2, 1e-3f);
    EXPECT_NEAR(object->transform().localScale.y, 1.5f, 1e-3f);
    EXPECT_NEAR(object->transform().localEulerAngles().z, 45, 0.05f);
    EXPECT_NEAR(sprite->alpha, 0.5f, 1e-3f);
}

TEST(Tween, BeginPlaysFromTheCurrentValue) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("widget");
    object->transform().localScale = {2, 2, 2};
    // No start value is passed: it is taken from the object's scale of 2, so halfway to 4 is 3.
    TweenScale* tween = TweenScale::Begin(*object, 1, {4, 4, 4});
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 3, 1e-3f);
    EXPECT_EQ(TweenScale::Begin(*object, 1, {1, 1, 1}), tween);  // one tween per object
}

}  // namespace
}  // namespace ui
