/*
 * Looks up the popup and its scale tween afresh on each call and sets the delay before the tween
 * starts.
 */
#include "paint/BiteEffects.h"

#include "ui/TweenScale.h"

namespace paint {

void PlayBiteEffects(const engine::Ref<engine::GameObject>& popup) {
    if (engine::GameObject* hint = popup.Get()) {
        if (auto* tween = hint->GetComponent<ui::TweenScale>()) {
            tween->delay = 0;
            tween->PlayReverse();
        }
    }
}

}  // namespace paint
