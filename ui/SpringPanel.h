// Moves an object's local position towards a target with a spring: each frame it covers the
// share 1 - e^(-strength * dt) of the remaining way, so it starts fast and settles softly. When
// it is closer than `stopDistance` it lands exactly on the target, disables itself and runs
// `onFinished` once. On an object with a UIPanel the panel's clip offset moves the other way, so
// the panel's content scrolls behind a fixed window (UIPanel::MoveBy).
//
//   SpringPanel::Begin(panelObject, {-400, 0, 0}, 8);
//
// A new Begin replaces the running target and strength. Time is unscaled: the UI settles even
// while the game is paused.
#pragma once

#include "engine/base/Math.h"
#include "ui/UIHandlerList.h"

namespace engine {
class GameObject;
}

namespace ui {

class SpringPanel : public engine::Component {
  public:
    engine::Vec3 target{0, 0, 0};
    float strength = 10;
    float stopDistance = 0.01f;
    UIHandlerList onFinished;

    static SpringPanel* Begin(engine::GameObject& object, engine::Vec3 target, float strength);

    // The spring currently running its onFinished handlers (none outside them).
    static SpringPanel* current;

  protected:
    void Update() override;
};

}  // namespace ui
