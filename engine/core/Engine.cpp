#include "engine/core/Engine.h"

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/CurrentInstance.h"

namespace engine {

namespace {
double Seconds(std::chrono::steady_clock::time_point from,
               std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Big buffers (pictures, screen-sized targets and canvases) come and go with the screens. glibc
// raises its mapping threshold after the first such buffer is freed and serves the later ones from
// the heap, whose resident size then stays at its high-water mark; a fixed threshold gives each
// its own mapping, returned to the system when it is freed.
void ReturnFreedBuffersToTheSystem() {
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    (void)set;
#endif
}
}  // namespace

Engine::Engine() {
    ReturnFreedBuffersToTheSystem();
    static uint64_t runs = 0;
    runId = ++runs;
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
