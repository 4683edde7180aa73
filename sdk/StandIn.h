// What the two ad SDK stand-ins share (MediationAgent, VideoAds): their tuning, the scheduler
// their answers wait in, the journal of the game's calls, whether the game has initialised them,
// and their place in the frame loop. A stand-in is its kind's current one (Current()) from its
// making until it goes; given an engine it steps itself at the start of each frame with the
// frame's unscaled time (StandInHooks) and must then not outlive that engine.
#pragma once

#include "engine/core/CurrentInstance.h"
#include "sdk/CallJournal.h"
#include "sdk/HouseAd.h"
#include "sdk/StandInConfig.h"
#include "sdk/StandInHooks.h"
#include "sdk/StandInScheduler.h"

namespace engine {
class Engine;
}

namespace sdk {

// Self is the stand-in itself, with a public void Step(double unscaledSeconds).
template <class Self>
class StandIn {
  public:
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // The stand-in of this kind most recently made and still alive; none when there is none.
    static Self* Current() { return engine::CurrentInstance<Self>::Get(); }

    // What the game did (tests, the overlay).
    const CallJournal& Calls() const { return journal; }
    bool IsInitialized() const { return initialized; }

    // Tuning; changes apply to loads started afterwards.
    const StandInConfig& Config() const { return config; }
    void SetConfig(const StandInConfig& value) { config = value.Clamped(); }

  protected:
    // Where one ad (or one placement) stands.
    enum class LoadState { Idle, Loading, Ready };

    StandIn(Self* self_, const StandInConfig& tuning, engine::Engine* engine)
        : config(tuning.Clamped()), scheduler(tuning.randomSeed), self(self_) {
        engine::CurrentInstance<Self>::Enter(self);
        hooks.Attach(engine, [stepped = self](double seconds) { stepped->Step(seconds); });
    }
    ~StandIn() {
        hooks.Detach();
        engine::CurrentInstance<Self>::Leave(self);
    }

    // A press at `point` lands on the close button of a house ad up on the screen.
    bool OnCloseButton(engine::Vec2 point) const {
        return HouseAd::CloseButtonRect(config.screenWidth, config.screenHeight).Contains(point);
    }

    StandInConfig config;
    StandInScheduler scheduler;
    CallJournal journal;
    bool initialized = false;

  private:
    Self* self;
    StandInHooks hooks;
};

}  // namespace sdk
