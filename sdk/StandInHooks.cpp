/*
 * Keeps at most one frame hook registered, remembering its engine and id so that Detach removes
 * exactly that one; attaching to null only detaches.
 */
#include "sdk/StandInHooks.h"

#include "engine/core/Engine.h"

namespace sdk {

void StandInHooks::Attach(engine::Engine* engine, std::function<void(double)> step) {
    Detach();
    if (!engine) return;
    attached = engine;
    stepHook = engine->AddHook(engine::FrameStep::BeginFrame, [engine, step = std::move(step)] {
        step(engine->time().unscaledDeltaTime());
    });
}

void StandInHooks::Detach() {
    if (!attached) return;
    attached->RemoveHook(stepHook);
    attached = nullptr;
}

}  // namespace sdk
