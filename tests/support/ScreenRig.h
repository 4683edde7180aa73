// What the two rigs of the game's real scene share (tests/e2e/GameRig.h, tests/scene/SceneRig.h):
// the navigation controller and its stack, the live copy of a shown screen with its panel
// component and its objects by name, frames by the second, and drags and screen points through
// the rig's scripted input. A rig names how it runs frames and which input it scripts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSourceScripted.h"
#include "game/GameNavigationController.h"
#include "scene/DemoPlay.h"
#include "scene/SceneKit.h"
#include "support/Frames.h"

namespace testsupport {

class ScreenRig {
  public:
    ScreenRig() = default;
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;
    virtual ~ScreenRig() = default;

    virtual void Frames(int count) = 0;
    void Seconds(double seconds) { Frames(FramesIn(seconds)); }

    game::GameNavigationController& navigation() {
        return *game::GameNavigationController::Instance();
    }
    std::vector<game::GameState> Stack() { return navigation().navigationStack; }
    // The live copy of a screen (none when the screen is not shown).
    engine::GameObject* Screen(game::GameState state) {
        game::BasePanel* live = navigation().LiveCopy(state);
        return live ? live->gameObject() : nullptr;
    }
    // The live copy of a screen's panel component (none when the screen is not shown).
    template <class T>
    T* Panel(game::GameState state) {
        engine::GameObject* screen = Screen(state);
        return screen ? screen->GetComponent<T>() : nullptr;
    }
    // An object of a shown screen by name (none when the screen is not shown or has none).
    engine::GameObject* Find(game::GameState state, const std::string& name) {
        return scene::FindChild(Screen(state), name);
    }

    // Presses at `from`, drags to `to` and releases there (screen pixels).
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine::InputSourceScripted& script = Script();
        const int64_t frame = script.NextFrame();
        script.QueueDown(frame, from);
        script.QueueMove(frame + 1, (from + to) * 0.5f);
        script.QueueMove(frame + 2, to);
        script.QueueUp(frame + 3, to);
        Frames(6);
    }
    // The screen point of a world point.
    static engine::Vec2 At(float worldX, float worldY) {
        return scene::DemoPlay::ScreenPoint({worldX, worldY, 0});
    }

  protected:
    virtual engine::InputSourceScripted& Script() = 0;
};

}  // namespace testsupport
