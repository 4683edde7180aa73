// What a bite does besides painting: the eating sound, and the popup hint's scale tween played
// backwards with no start delay. A missing popup, or one without a scale tween, is skipped.
#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace paint {

void PlayBiteEffects(const engine::Ref<engine::GameObject>& popup);

}  // namespace paint
