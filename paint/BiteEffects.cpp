#include "paint/BiteEffects.h"

#include "game/SoundManager.h"
#include "ui/TweenScale.h"

namespace paint {

void PlayBiteEffects(const engine::Ref<engine::GameObject>& popup) {
    if (game::SoundManager* sound = game::SoundManager::Instance()) sound->PlayEatingSound();
    if (engine::GameObject* hint = popup.Get()) {
        if (auto* tween = hint->GetComponent<ui::TweenScale>()) {
            tween->delay = 0;
            tween->PlayReverse();
        }
    }
}

}  // namespace paint
