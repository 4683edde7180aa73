// The game's one scene: the UI root with its camera (tagged "Camera", the parent of every shown
// screen), the game manager, the sound manager with its music, loop source and clips, the
// service hub, and the navigation controller in Prefabs mode with the templates of the screens
// of Screens.h, in its order (every showing is a fresh copy, so each play starts a new
// breakfast). The main menu is shown first.
//
// Pictures and sounds come from the build's data folder; a missing one shows the placeholder
// picture or leaves the sound silent, with one log line each. The pictures of the screen shown
// first, of everything outside the screen templates and of the house ad are loaded and uploaded
// while the scene is built, and every label's text rendered, so that no frame waits for a decode,
// a font or an upload when the first screen or the first ad shows; the other screens' pictures
// are made ready a frame at a time while the screen before them shows (ScreenPictures.h).
//
// The build is a list of steps (BootSteps) for a host that must keep its frames short: the
// browser runs a few each frame so the page never freezes while the game boots. Each run of a
// step does one piece of its work (a sound clip, a screen template, a few picture uploads) and
// goes on while its budget lasts. Only the last step (the picture uploads) needs the renderer, so
// the browser builds the rest, picture decodes included, while its WebGL context is not yet made.
// BuildBootScene runs every step to its end at once, with the same pieces in the same order, so the
// scene is the same either way.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace scene {

// How long a run of a step may go on: until the deadline, or to the step's end without one.
class BootBudget {
  public:
    using Clock = std::chrono::steady_clock;
    static BootBudget Unlimited() { return BootBudget(std::nullopt); }
    static BootBudget Until(Clock::time_point deadline) { return BootBudget(deadline); }
    bool Spent() const { return deadline && Clock::now() >= *deadline; }

  private:
    explicit BootBudget(std::optional<Clock::time_point> end) : deadline(end) {}
    std::optional<Clock::time_point> deadline;
};

struct BootStep {
    std::string name;
    // Does at least one piece of the step's work, more while the budget lasts; true once the
    // step is done.
    std::function<bool(engine::Scene&, const BootBudget&)> run;
    // The step hands pictures to the renderer: a host that makes its renderer late (the browser,
    // once the page's GPU is warm) makes it before this step; the steps before need none.
    bool draws = false;
};

// The steps of one build of the scene, in order. They share the build's state, so each list
// serves one build.
std::vector<BootStep> BootSteps();

void BuildBootScene(engine::Scene& scene);

}  // namespace scene
