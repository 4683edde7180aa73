// The small scene behaviours: spinning, render order, timed removal, hiding with another object,
// tween replay and pulsing.
#include <gtest/gtest.h>

#include <memory>

#include "behaviours/HideWithObject.h"
#include "behaviours/MyDestroyObject.h"
#include "behaviours/NorqResetAndPlayComponents.h"
#include "behaviours/Rotate.h"
#include "behaviours/ScaleUpDown.h"
#include "behaviours/SetRenderQueue.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "support/Frames.h"

namespace behaviours {
namespace {

using testsupport::kFrame;

// A bare engine for one test. Objects made by Create belong to its scene, so the raw pointers the
// tests hold are good only while the world lives and the object has not been destroyed.
struct World {
    engine::Engine engine;
    engine::GameObject* Create(const char* name) { return engine.scene().CreateObject(name); }
    void Seconds(double s) { testsupport::RunSeconds(engine, s); }
};

TEST(Rotate, TurnsAQuarterPerSecondAtNinetyAndStandsStillWhilePaused) {
    World w;
    engine::GameObject* spinner = w.Create("spinner");
    spinner->AddComponent<Rotate>()->speed = 90;
    w.Seconds(1);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90, 0.01f);
    // With the time scale at 0 another second must add nothing to the angle. Back at 1, half a
    // second at 90 degrees a second adds 45, which makes 135.
    w.engine.time().SetTimeScale(0);
    w.Seconds(1);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90, 0.01f);
    w.engine.time().SetTimeScale(1);
    w.Seconds(0.5);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 135, 0.01f);
}

TEST(SetRenderQueue, KeepsOnePrivateCopyWithTheQueueApplied) {
    World w;
    engine::GameObject* object = w.Create("glow");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    engine::MaterialPtr shared = engine::Material::Create("shared");
    renderer->material = shared;
    auto* setter = object->AddComponent<SetRenderQueue>();
    setter->renderQueue = 3100;

    w.Seconds(kFrame);
    // Held weakly so that the test itself does not keep the first copy alive; a shared pointer
    // here would make the expiry check below fail.
    std::weak_ptr<engine::Material> firstCopy = renderer->material;
    w.Seconds(0.5);
    EXPECT_NE(renderer->material, shared);
    EXPECT_EQ(renderer->material, setter->materialCopy());
    EXPECT_EQ(renderer->material->renderQueue, 3100);
    EXPECT_EQ(renderer->material->name, "shared");
    EXPECT_EQ(shared->renderQueue, -1);                // the shared material is left alone
    EXPECT_TRUE(firstCopy.expired());                  // earlier copies are let go
    EXPECT_EQ(setter->materialCopy().use_count(), 2);  // the component and the renderer
}

// The missing renderer must be tolerated over many frames, and no copy is made without one.
TEST(SetRenderQueue, WithoutARendererDoesNothing) {
    World w;
    engine::GameObject* object = w.Create("empty");
    auto* setter = object->AddComponent<SetRenderQueue>();
    w.Seconds(0.5);
    EXPECT_EQ(setter->renderer(), nullptr);
    EXPECT_EQ(setter->materialCopy(), nullptr);
}

struct DestroyCase {
    const char* name;
    float destroyTime;
    double aliveAt;  // seconds after which the object still exists
    double goneAt;   // seconds after which it is gone
};

// Holds nothing of its own; it exists so that the test below can run once for each DestroyCase.
class TimedRemoval : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(TimedRemoval, RemovesTheObjectAfterItsTime) {
    World w;
    engine::GameObject* object = w.Create("sparkle");
    // The handle turns false once the object is destroyed, whereas the raw pointer would be left
    // dangling and must not be used after that.
    engine::Ref<engine::GameObject> handle(object);
    object->AddComponent<MyDestroyObject>()->destroyTime = GetParam().destroyTime;
    w.Seconds(GetParam().aliveAt);
    EXPECT_TRUE(handle);
    // Runs only the rest of the time, since the first stretch has already passed. For the
    // one-second case that is four frames, from two before the second to two after it, which
    // leaves room for rounding to whole frames.
    w.Seconds(GetParam().goneAt - GetParam().aliveAt);
    EXPECT_FALSE(handle);
}

// The last argument names each case from its name field, so the names must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    MyDestroyObject, TimedRemoval,
    ::testing::Values(DestroyCase{"ZeroSecondsGoesInTheFirstFrame", 0, 0, kFrame},
                      DestroyCase{"OneSecond", 1, 1.0 - 2 * kFrame, 1.0 + 2 * kFrame}),
    [](const auto& info) { return std::string(info.param.name); });

// Hidden in the frame its button is hidden, before that frame is drawn; a hint whose button was
// destroyed or never given goes too.
TEST(HideWithObject, HidesItsObjectInTheFrameTheWatchedObjectIsHiddenOrGone) {
    World w;
    engine::GameObject* button = w.Create("next");
    engine::GameObject* hint = w.Create("hint");
    hint->AddComponent<HideWithObject>()->watched = button;
    engine::GameObject* orphan = w.Create("orphan");
    orphan->AddComponent<HideWithObject>();
    w.Seconds(0.5);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(orphan->activeSelf());

    // Starts as true so that the check fails if the hook never runs. The hook reads the hint at
    // the draw step, which catches a hint hidden only after the picture was made.
    bool shownWhenDrawn = true;
    w.engine.AddHook(engine::FrameStep::Draw, [&] { shownWhenDrawn = hint->activeSelf(); });
    struct Hider : engine::Component {
        engine::GameObject* target = nullptr;
        void Update() override { target->SetActive(false); }
    };
    // The button is hidden from within a component's update, so the hint has to follow a change
    // made during the same frame.
    w.Create("tap")->AddComponent<Hider>()->target = button;
    w.Seconds(kFrame);  // the hider starts
    w.Seconds(kFrame);
    EXPECT_FALSE(shownWhenDrawn);

    engine::GameObject* second = w.Create("second hint");
    engine::GameObject* other = w.Create("other button");
    second->AddComponent<HideWithObject>()->watched = other;
    w.Seconds(0.1);
    // Destroying the watched object, unlike hiding it, leaves nothing to ask for its state, and
    // the hint must go all the same.
    w.engine.scene().Destroy(other);
    w.Seconds(2 * kFrame);
    EXPECT_FALSE(second->activeSelf());
}

TEST(NorqResetAndPlayComponents, ReplaysTheListedTweensFromTheStartOnEachShow) {
    World w;
    engine::GameObject* object = w.Create("popup");
    auto* grow = object->AddComponent<ui::TweenScale>();
    grow->from = {0, 0, 0};
    grow->to = {1, 1, 1};
    grow->duration = 0.5f;
    auto* slide = object->AddComponent<ui::TweenPosition>();
    slide->from = {-100, 0, 0};
    slide->to = {0, 0, 0};
    slide->duration = 0.5f;
    auto* replay = object->AddComponent<NorqResetAndPlayComponents>();
    // The empty entry checks that a gap in the list is skipped and does not stop the other tweens
    // from being replayed.
    replay->tweenScaleComponents = {grow, nullptr};
    replay->tweenPositionComponents = {slide};

    // One second is longer than both tweens, so they have finished and switched themselves off
    // before the object is shown again.
    w.Seconds(1);
    EXPECT_FALSE(grow->enabled());
    EXPECT_EQ(object->transform().localScale.x, 1);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(object->transform().localScale.x, 0);  // back at the start at once
    EXPECT_EQ(object->transform().localPosition.x, -100);
    EXPECT_TRUE(grow->enabled());
    EXPECT_TRUE(slide->enabled());
    // Half of the 0.5 second duration: the scale is halfway from 0 to 1, and the position halfway
    // from -100 to 0, at -50.
    w.Seconds(0.25);
    EXPECT_NEAR(object->transform().localScale.x, 0.5f, 1e-3f);
    EXPECT_NEAR(object->transform().localPosition.x, -50, 1e-2f);
}

TEST(ScaleUpDown, PulsesToBigInHalfASecondAndBackInTheNextHalf) {
    World w;
    engine::GameObject* object = w.Create("hint");
    object->AddComponent<ScaleUpDown>();
    // The default target is 0.9, so the pulse shrinks the object: halfway through the first leg it
    // is at 0.95, and after 1.5 seconds, three legs in, it is at 0.9 again.
    w.Seconds(0.25);
    EXPECT_NEAR(object->transform().localScale.x, 0.95f, 1e-3f);
    w.Seconds(0.25);
    EXPECT_NEAR(object->transform().localScale.x, 0.9f, 1e-4f);
    w.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 1.0f, 1e-4f);
    w.Seconds(0.5);
    EXPECT_NEAR(object->transform().localScale.x, 0.9f, 1e-4f);
}

TEST(ScaleUpDown, StopsPulsingWhenDisabled) {
    World w;
    engine::GameObject* object = w.Create("hint");
    auto* pulse = object->AddComponent<ScaleUpDown>();
    pulse->bigScale = {2, 2, 2};
    w.Seconds(0.5);
    // Disabled at the far end of the first leg, with the scale at 2. Had the pulse gone on, the
    // next two seconds would be four legs and end at 2 again, so a scale of 1 shows that it went
    // back once and stopped.
    pulse->SetEnabled(false);
    w.Seconds(2);
    EXPECT_NEAR(object->transform().localScale.x, 1.0f, 1e-4f);  // finished its leg, then rests
}

}  // namespace
}  // namespace behaviours
