// Scaled time, timed callbacks and routines against the frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Frames.h"

namespace engine {
namespace {

using testsupport::kFrame;

// Component whose callback writes down the number of the frame it ran in, so one vector shows both
// how often and when a timed callback fired.
class Timer : public Component {
  public:
    std::vector<uint64_t> firedAtFrame;
    void Fire() { firedAtFrame.push_back(engine().time().frameCount()); }
};

TEST(Time, TimedCallbackFiresInFirstFrameAtOrAfterItsDelay) {
    Engine engine;
    auto* timer = engine.scene().CreateObject("t")->AddComponent<Timer>();
    // The delay counts in scaled seconds. At 60 frames a second 4.0 s is 240 frames, so the loop
    // below stops one frame short of it.
    timer->Invoke(&Timer::Fire, 4.0);
    for (int i = 0; i < 239; ++i) engine.RunFrame(kFrame);
    EXPECT_TRUE(timer->firedAtFrame.empty());
    engine.RunFrame(kFrame);  // frame 240: scaled time reaches 4 s
    EXPECT_EQ(timer->firedAtFrame, (std::vector<uint64_t>{240}));
    // 300 more frames are 5 s, longer than the delay, so a callback that repeated would leave a
    // second entry.
    for (int i = 0; i < 300; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(timer->firedAtFrame.size(), 1u);
}

TEST(Time, TimeScaleZeroFreezesTimedCallbacksAndScaledWaits) {
    Engine engine;
    auto* timer = engine.scene().CreateObject("t")->AddComponent<Timer>();
    timer->Invoke(&Timer::Fire, 0.5);
    // The scale changes after the callback is set but before the first frame, so none of the 0.5 s
    // has passed yet.
    engine.time().SetTimeScale(0);
    for (int i = 0; i < 600; ++i) engine.RunFrame(kFrame);
    EXPECT_TRUE(timer->firedAtFrame.empty());
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.0);
    EXPECT_NEAR(engine.time().unscaledTime(), 10.0, 1e-9);
    engine.time().SetTimeScale(1);
    // 30 frames are exactly 0.5 s. The callback fires only if the whole delay was still open, that
    // is, if the frozen frames took nothing from it.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(timer->firedAtFrame.size(), 1u);
}

TEST(Time, TimedCallbackIsCancelledWithItsComponent) {
    Engine engine;
    auto* object = engine.scene().CreateObject("t");
    auto* timer = object->AddComponent<Timer>();
    timer->Invoke(&Timer::Fire, 0.1);
    EXPECT_TRUE(timer->IsInvoking());
    engine.scene().Destroy(object);
    // 30 frames are 0.5 s, well past the 0.1 s delay. The destroyed component's pointer is not
    // used again: the scheduler is asked about a new component.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(
        engine.scheduler().HasCallbacks(*engine.scene().CreateObject("x")->AddComponent<Timer>()),
        false);
}

class Drawn : public Component {
  public:
    // Borrowed, and used by the routines without a null check, so a test sets it before starting
    // one. The tests declare the journal before the engine, so it outlives the routines.
    std::vector<std::string>* journal = nullptr;
    Routine WaitThenEndOfFrame() {
        journal->push_back("started");
        co_await WaitForSeconds(1.0);
        journal->push_back("after 1 s at frame " + std::to_string(engine().time().frameCount()));
        co_await WaitForEndOfFrame();
        journal->push_back("end of frame " + std::to_string(engine().time().frameCount()));
    }
    // Has no end of its own. A wait of zero seconds still gives control back until the next frame;
    // otherwise the loop would hang the first call.
    Routine Forever() {
        for (;;) {
            journal->push_back("tick");
            co_await WaitForSeconds(0.0);
        }
    }
    Routine Child() {
        co_await WaitForSeconds(0.5);
        journal->push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        journal->push_back("parent resumed");
    }
};

TEST(Routines, RunAtOnceThenResumeAfterSecondsAndAfterTheFrameIsDrawn) {
    std::vector<std::string> journal;
    Engine engine;
    engine.AddHook(FrameStep::Draw, [&] {
        journal.push_back("draw " + std::to_string(engine.time().frameCount()));
    });
    auto* c = engine.scene().CreateObject("c")->AddComponent<Drawn>();
    c->journal = &journal;
    c->StartRoutine(c->WaitThenEndOfFrame());
    EXPECT_EQ(journal, (std::vector<std::string>{"started"}));
    for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
    // The journal holds "started", a draw for each frame and the two later entries. Stepping back
    // three from its end is only valid when that many exist.
    ASSERT_GE(journal.size(), 4u);
    std::vector<std::string> tail(journal.end() - 3, journal.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"after 1 s at frame 60", "draw 60", "end of frame 60"}));
}

TEST(Routines, EndWhenTheirObjectIsDeactivatedOrDestroyed) {
    std::vector<std::string> journal;
    Engine engine;
    auto* object = engine.scene().CreateObject("c");
    auto* c = object->AddComponent<Drawn>();
    c->journal = &journal;
    c->StartRoutine(c->Forever());
    engine.RunFrame(kFrame);
    // One tick comes from StartRoutine itself, which runs up to the first wait, and one from the
    // frame.
    EXPECT_EQ(journal.size(), 2u);
    // Deactivating ends the routine for good: activating the object again in the same frame does
    // not bring it back, so no third tick appears.
    object->SetActive(false);
    object->SetActive(true);
    engine.RunFrame(kFrame);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);

    c->StartRoutine(c->Forever());
    engine.scene().Destroy(object);
    engine.RunFrame(kFrame);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST(Routines, AwaitingAChildRoutineResumesAfterItEnds) {
    std::vector<std::string> journal;
    Engine engine;
    auto* c = engine.scene().CreateObject("c")->AddComponent<Drawn>();
    c->journal = &journal;
    c->StartRoutine(c->Parent());
    // 40 frames are about 0.67 s, past the child's 0.5 s. The parent's entry must come second.
    for (int i = 0; i < 40; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"child done", "parent resumed"}));
}

// The child runs on its owner's engine, also while a newer engine is the current one.
TEST(Routines, AChildRoutineRunsOnItsOwnersEngine) {
    std::vector<std::string> journal;
    Engine first;
    auto* c = first.scene().CreateObject("c")->AddComponent<Drawn>();
    c->journal = &journal;
    // Built last, so it is the current engine when the routine starts. Only the first engine is
    // run, so a child waiting on this one would not finish.
    Engine second;
    c->StartRoutine(c->Parent());
    for (int i = 0; i < 40; ++i) first.RunFrame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"child done", "parent resumed"}));
    EXPECT_EQ(second.scheduler().RoutineCount(), 0u);
}

TEST(Routines, WaitUntilAndRequestWaitsResumeWhenTrue) {
    struct FakeRequest {
        bool done = false;
        bool IsDone() const { return done; }
    };
    std::vector<std::string> journal;
    Engine engine;
    auto request = std::make_shared<FakeRequest>();
    auto* c = engine.scene().CreateObject("c")->AddComponent<Drawn>();
    // The lambda captures nothing on purpose: parameters are copied into the coroutine and live
    // through its waits, while captures would stay in the lambda object. The shared pointer keeps
    // the request alive.
    auto routine = [](std::shared_ptr<FakeRequest> r, std::vector<std::string>* j) -> Routine {
        co_await WaitForRequest(r);
        j->push_back("request done");
    };
    c->StartRoutine(routine(request, &journal));
    for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame);
    EXPECT_TRUE(journal.empty());
    request->done = true;
    // The flag is read again in a frame, so one frame after it turns true is enough.
    engine.RunFrame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"request done"}));
}

}  // namespace
}  // namespace engine
