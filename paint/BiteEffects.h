// What a bite does to the popup hint besides painting: its scale tween plays backwards with no
// start delay. A missing popup, or one without a scale tween, is skipped.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace paint {

void PlayBiteEffects(const engine::Ref<engine::GameObject>& popup);

}  // namespace paint
