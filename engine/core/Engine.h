// The engine: time, the scheduler of timed callbacks and routines, the scene, and the frame loop
// that drives them one frame per RunFrame() call. Whoever owns the process (the window app, the
// headless runner, a test) calls RunFrame; nothing in it blocks.
//
// Frame order:
//  1. time advances; input for the frame is read; web transfers are stepped
//  2. start hooks of components that have not started
//  3. per-frame hooks (object creation order)
//  4. due timed callbacks, then routines whose waits have ended
//  5. late per-frame hooks
//  6. the scene is drawn (draw hook)
//  7. end-of-frame routines
//  8. overlays standing for native views (overlay hook; never part of a capture)
//  9. the frame is presented (present hook); deferred destroys; preferences reach the disk
//
// One engine is current at a time (the one most recently created and still alive, kept by
// CurrentInstance); the game's static Instance lookups and shortcuts such as Engine::Current()
// reach it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Preferences;
class AudioSystem;
class WebClient;
class Input;
class Application;
class Renderer;
class Settings;

// The platform services the game reaches through the engine. Whoever builds the engine (the app,
// a test fixture) owns them and plugs them in; a service left unset reads as none.
struct EngineServices {
    Preferences* preferences = nullptr;
    AudioSystem* audio = nullptr;
    WebClient* web = nullptr;
    Input* input = nullptr;
    Application* application = nullptr;
    Renderer* renderer = nullptr;
    const Settings* settings = nullptr;
};

// The current engine's services: how code outside any component (a preference shortcut, a
// screen's link, the screen size) reaches them. With no current engine every service reads as
// none.
const EngineServices& CurrentServices();

// Steps at which modules outside the core (input, web, rendering, preferences) hook in.
enum class FrameStep {
    BeginFrame,  // step 1, after time advanced: input, web transfers, audio clock
    Draw,        // step 6
    Overlay,     // step 8
    Present,     // step 9, before deferred destroys
    EndFrame,    // step 9, last: preferences reach the disk
    Count
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Time& time() { return engineTime; }
    Scheduler& scheduler() { return engineScheduler; }
    Scene& scene() { return *engineScene; }
    EngineServices& services() { return engineServices; }
    // A number no other engine of this process has had. Class-wide game state that must last
    // one run (one engine's life), such as a singleton's "quitting" flag, is keyed by it.
    uint64_t RunId() const { return runId; }

    // Hooks run at their step in the order they were added. The returned id removes one.
    int AddHook(FrameStep step, std::function<void()> fn);
    void RemoveHook(int id);

    // One frame of `deltaSeconds` unscaled time.
    void RunFrame(double deltaSeconds);
    // Tells every active component that the application went to (true) or came back from
    // (false) the background.
    void SetApplicationPaused(bool paused);

    // Per-frame-step timings of the last frame, in seconds (game work and drawing).
    struct FrameTimings {
        double gameSeconds = 0;
        double drawSeconds = 0;
    };
    const FrameTimings& LastFrameTimings() const { return timings; }

  private:
    void CallHooks(FrameStep step);
    struct Hook {
        int id;
        FrameStep step;
        std::function<void()> fn;
    };

    EngineServices engineServices;
    Time engineTime;
    Scheduler engineScheduler{engineTime};
    std::unique_ptr<Scene> engineScene;
    std::vector<Hook> hooks;
    int nextHookId = 1;
    FrameTimings timings;
    uint64_t runId = 0;
};

}  // namespace engine
