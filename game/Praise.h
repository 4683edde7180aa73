// Praise for a finished step (both pieces in the pan, the toast up, a plate chosen, an item on
// the plate, an item unlocked): a short sparkle over the thing done and the happy sparkle sound.
//
// The sparkle is a copy of the screen's sparkle template (an inactive object whose tweens play
// when it shows and which removes itself when they are over), made under `parent` (none: the
// template's own parent) at `over`'s place, so it draws in that parent's panel. Without a
// template or an object only the sound plays.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The sparkle copy (none without a template or an object).
engine::GameObject* Praise(const engine::Ref<engine::GameObject>& sparkle, engine::GameObject* over,
                           engine::GameObject* parent = nullptr);

}  // namespace game
