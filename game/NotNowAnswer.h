// The answer to a tap on something the child cannot use yet (a step not yet due, a lever
// already pressed, a locked item with no video): the thing wiggles and the soft not-now sound
// plays, so no tap goes unanswered and nothing changes.
//
// NotNowAnswer sits on a catcher: a child of the thing it answers for, with a box collider of
// the thing's size and no picture of its own. The event system prefers the collider whose
// picture is drawn highest, so once the thing's own collider is on (the step is armed) the
// thing takes the tap and the catcher hears nothing; while it is off, the press lands on the
// catcher, which wiggles its parent. Hiding the thing hides its catcher with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/UIEventHandler.h"

namespace game {

// Wiggles `object` (none: only the sound) and plays the not-now sound.
void AnswerNotNow(engine::GameObject* object);

class NotNowAnswer : public engine::Component, public ui::UIEventHandler {
  public:
    // Adds a catcher of `size` (UI units) under `object`.
    static NotNowAnswer* AddCatcher(engine::GameObject* object, engine::Vec2 size);

    void OnPress(bool pressed) override;
};

}  // namespace game
