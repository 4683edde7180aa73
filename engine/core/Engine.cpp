/*
 * Drives one frame at a time: RunFrame advances the clock, then runs the scene's phases, the
 * scheduler and the hooks of outside modules in a fixed order. Hooks share one list and are picked
 * by step. The engine registers itself as current for its whole life, which is how CurrentServices
 * finds it.
 */
#include "engine/core/Engine.h"

#include <chrono>

#include "engine/core/CurrentInstance.h"

namespace engine {

namespace {
double Seconds(std::chrono::steady_clock::time_point from,
               std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

Engine::Engine() {
    static uint64_t runs = 0;
    runId = ++runs;
    // Entered before the scene is built, so Engine::Current() already gives this engine during the
    // scene's construction.
    CurrentInstance<Engine>::Enter(this);
    engineScene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Objects are destroyed while the scene pointer is still set and this engine has not left, so
    // their OnDestroy hooks can still reach both.
    engineScene->DestroyAll();
    engineScene.reset();
    CurrentInstance<Engine>::Leave(this);
}

Engine* Engine::Current() {
    return CurrentInstance<Engine>::Get();
}

const EngineServices& CurrentServices() {
    static const EngineServices none;
    Engine* current = Engine::Current();
    return current ? current->services() : none;
}

int Engine::AddHook(FrameStep step, std::function<void()> fn) {
    int id = nextHookId++;
    hooks.push_back({id, step, std::move(fn)});
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::CallHooks(FrameStep step) {
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].step == step) hooks[i].fn();
}

void Engine::RunFrame(double deltaSeconds) {
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    engineTime.Advance(deltaSeconds);
    CallHooks(FrameStep::BeginFrame);
    engineScene->RunStartPhase();
    engineScene->RunUpdatePhase();
    engineScheduler.RunDueCallbacks();
    engineScheduler.ResumeReadyRoutines();
    engineScene->RunLateUpdatePhase();
    auto drawBegin = Clock::now();
    CallHooks(FrameStep::Draw);
    auto drawEnd = Clock::now();
    engineScheduler.ResumeEndOfFrameRoutines();
    auto overlayBegin = Clock::now();
    CallHooks(FrameStep::Overlay);
    CallHooks(FrameStep::Present);
    auto overlayEnd = Clock::now();
    engineScene->RunEndOfFramePhase();
    CallHooks(FrameStep::EndFrame);
    auto end = Clock::now();
    // Drawing counts the Draw, Overlay and Present hooks; end-of-frame routines run between the
    // two spans and count as game time. A 10 ms frame with spans of 4 and 1 ms gives 5 ms each.
    timings.drawSeconds = Seconds(drawBegin, drawEnd) + Seconds(overlayBegin, overlayEnd);
    timings.gameSeconds = Seconds(begin, end) - timings.drawSeconds;
}

void Engine::SetApplicationPaused(bool paused) {
    engineScene->SendApplicationPause(paused);
}

}  // namespace engine
