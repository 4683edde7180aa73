// Hooks an ad SDK stand-in into an engine's frame loop: a step at the start of each frame with
// the frame's unscaled time. Without an engine nothing is hooked and the owner is stepped by hand
// (tests). Drawing is the overlay's (AdOverlay.h).
#pragma once

#include <functional>

namespace engine {
class Engine;
}

namespace sdk {

class StandInHooks {
  public:
    StandInHooks() = default;
    ~StandInHooks() { Detach(); }
    StandInHooks(const StandInHooks&) = delete;
    StandInHooks& operator=(const StandInHooks&) = delete;

    void Attach(engine::Engine* engine, std::function<void(double)> step);
    void Detach();
    engine::Engine* Engine() const { return attached; }

  private:
    engine::Engine* attached = nullptr;
    int stepHook = 0;
};

}  // namespace sdk
