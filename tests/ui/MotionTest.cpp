// The scale motion of the tween package and the spring panel: where they are at chosen times,
// that they land exactly, and that their completions run once.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "ui/ScaleMotion.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"

namespace ui {
namespace {

using testing::UITestScene;

// Plays motions on a bare object by stepping the scene through chosen lengths of time, then reads
// its transform. Midway values are compared with a tolerance, but end values exactly, since a
// motion has to finish on its target and not merely near it. Counters raised by the completion
// callbacks show how often each one ran, and extra time after the end would reveal a second call.
TEST(ScaleMotion, ReachesTheTargetOnTimeAndCallsBackOnce) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("pulsing");
    int done = 0;
    ScaleMotion::ScaleTo(*object, {3, 3, 3}, 1, Ease::Linear, [&] { ++done; });
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 2, 1e-3f);
    EXPECT_EQ(done, 0);
    ui.Seconds(0.5);
    EXPECT_EQ(object->transform().localScale, (engine::Vec3{3, 3, 3}));
    EXPECT_EQ(done, 1);
    ui.Seconds(1);
    EXPECT_EQ(done, 1);
}

TEST(ScaleMotion, ANewMotionReplacesTheRunningOneWithoutItsCompletion) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("pulsing");
    int first = 0, second = 0;
    ScaleMotion::ScaleTo(*object, {3, 3, 3}, 1, Ease::Linear, [&] { ++first; });
    ui.Seconds(0.5);  // at 2
    ScaleMotion::ScaleTo(*object, {0, 0, 0}, 1, Ease::Linear, [&] { ++second; });
    ui.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 1, 1e-3f);  // from 2 towards 0
    // Now 1.5 seconds into the second motion and 2 seconds after the first began, so both would
    // have completed had the first survived.
    ui.Seconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ScaleMotion, ACompletionCanStartTheNextMotion) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("pulsing");
    int legs = 0;
    // The function passes itself on as the next completion and is captured by reference, so it
    // must stay in scope while motions run.
    std::function<void()> next = [&] {
        ++legs;
        engine::Vec3 target = legs % 2 ? engine::Vec3{1, 1, 1} : engine::Vec3{2, 2, 2};
        ScaleMotion::ScaleTo(*object, target, 0.5f, Ease::Linear, next);
    };
    ScaleMotion::ScaleTo(*object, {2, 2, 2}, 0.5f, Ease::Linear, next);
    // Legs end at 0.5, 1 and 1.5 seconds, so three have completed. The third completion set off
    // from 2 towards 1, and a quarter second of its half is midway, at 1.5.
    ui.Seconds(1.75);
    EXPECT_EQ(legs, 3);
    EXPECT_NEAR(object->transform().localScale.x, 1.5f, 1e-3f);
}

TEST(SpringPanel, ConvergesLandsExactlyAndCallsBackOnce) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("panel");
    int done = 0;
    SpringPanel* spring = SpringPanel::Begin(*object, {-400, 0, 0}, 8);
    spring->onFinished.Add([&] { ++done; });
    ui.Seconds(0.1);
    float early = object->transform().localPosition.x;
    EXPECT_LT(early, -100);  // fast at first
    EXPECT_GT(early, -400);
    ui.Seconds(3);
    // Compared exactly: a spring that only kept closing in would stop short, so it must set the
    // target itself at the end.
    EXPECT_EQ(object->transform().localPosition, (engine::Vec3{-400, 0, 0}));
    EXPECT_FALSE(spring->enabled());
    EXPECT_EQ(done, 1);
}

TEST(SpringPanel, MovesAPanelsContentBehindAFixedWindow) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("panel");
    auto* panel = object->AddComponent<UIPanel>();
    panel->clipping = true;
    SpringPanel::Begin(*object, {-300, 20, 0}, 8);
    ui.Seconds(3);
    EXPECT_EQ(object->transform().localPosition, (engine::Vec3{-300, 20, 0}));
    // The clip offset moves opposite to the panel, so position and offset add up to zero and the
    // window stays put.
    EXPECT_NEAR(panel->clipOffset.x, 300, 1e-3f);
    EXPECT_NEAR(panel->clipOffset.y, -20, 1e-3f);
}

TEST(SpringPanel, ANewBeginRetargetsTheRunningSpring) {
    UITestScene ui;
    engine::GameObject* object = ui.Create("panel");
    SpringPanel* first = SpringPanel::Begin(*object, {-400, 0, 0}, 8);
    ui.Seconds(0.2);
    SpringPanel* second = SpringPanel::Begin(*object, {100, 0, 0}, 8);
    // The same component is reused, so two springs never pull one object towards different
    // targets.
    EXPECT_EQ(first, second);
    ui.Seconds(3);
    EXPECT_EQ(object->transform().localPosition.x, 100);
}

}  // namespace
}  // namespace ui
