/*
 * Runs one toasting as two handlers tied by a delayed call: the lever press starts the press
 * effects at once and schedules the reveal, and the reveal brings up the toast and the button that
 * leads on.
 */
#include "game/Toster_Breakfast.h"

#include "game/Praise.h"
#include "game/ScreenActions.h"
#include "ui/TweenPosition.h"

namespace game {

void Toster_Breakfast::Start() {
    HideCrossPromo();
    if (SoundManager* sound = Sounds()) sound->StopInGameLoop();
}

void Toster_Breakfast::ObBtnClicked() {
    if (SoundManager* sound = Sounds()) {
        sound->PlayButtonClickSound();
        sound->PlayToasterClickSound();
    }
    if (onBtn) {
        if (auto* press = onBtn->GetComponent<ui::TweenPosition>()) press->PlayForward();
        if (auto* pulse = onBtn->GetComponent<ui::TweenScale>()) pulse->SetEnabled(false);
        if (auto* box = onBtn->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        // The pulse may be switched off in mid-swing, so the scale is set back to full size by
        // hand; otherwise the lever could stay slightly enlarged or shrunken.
        onBtn->transform().localScale = {1, 1, 1};
    }
    Show(smoke);
    Show(waitDial);
    if (simpleBread)
        if (auto* sink = simpleBread->GetComponent<ui::TweenPosition>()) sink->PlayForward();
    Invoke(&Toster_Breakfast::ShowBakedBread, kToastingSeconds);
}

void Toster_Breakfast::ShowBakedBread() {
    Hide(waitDial);
    Show(bakedBread);
    Show(nextBtn);
    Praise(sparkle, bakedBread.Get());
    ShowCrossPromo();
}

void Toster_Breakfast::NextBtnClicked() {
    PlayClick();
    Push(GameState::PlateSelection);
}

}  // namespace game
