#include "engine/core/Engine.h"

#include <chrono>

namespace engine {

namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

double Seconds(std::chrono::steady_clock::time_point from,
               std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

Engine::Engine() : previous(CurrentEngine()) {
    static uint64_t runs = 0;
    runId = ++runs;
    CurrentEngine() = this;
    world = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    world->DestroyAll();
    world.reset();
    if (CurrentEngine() == this) CurrentEngine() = previous;
}

Engine* Engine::Current() {
    return CurrentEngine();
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
    clock.Advance(deltaSeconds);
    CallHooks(FrameStep::BeginFrame);
    world->RunStartPhase();
    world->RunUpdatePhase();
    routines.RunDueCallbacks();
    routines.ResumeReadyRoutines();
    world->RunLateUpdatePhase();
    auto drawBegin = Clock::now();
    CallHooks(FrameStep::Draw);
    auto drawEnd = Clock::now();
    routines.ResumeEndOfFrameRoutines();
    auto overlayBegin = Clock::now();
    CallHooks(FrameStep::Overlay);
    CallHooks(FrameStep::Present);
    auto overlayEnd = Clock::now();
    world->RunEndOfFramePhase();
    CallHooks(FrameStep::EndFrame);
    auto end = Clock::now();
    timings.drawSeconds = Seconds(drawBegin, drawEnd) + Seconds(overlayBegin, overlayEnd);
    timings.gameSeconds = Seconds(begin, end) - timings.drawSeconds;
}

void Engine::SetApplicationPaused(bool paused) {
    world->SendApplicationPause(paused);
}

}  // namespace engine
