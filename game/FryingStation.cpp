/*
 * Runs the frying steps as a chain of button handlers, with progress held in which scene button is
 * shown and armed rather than in a step counter. The derived station supplies what differs: the
 * first piece's button, the objects of both piece steps and the screen to push at the end.
 */
#include "game/FryingStation.h"

#include "game/Praise.h"
#include "game/ScreenActions.h"

namespace game {

void FryingStation::OilBtnClicked() {
    PlayClick();
    Hide(oilBtn);
    Show(oilTxt);
    Arm(onBtn);
}

void FryingStation::OnBtnCLicked() {
    PlayClick();
    Hide(onBtn);
    Show(offBtn);
    Show(smoke);
    Show(fire);
    Arm(FirstPieceButton());
}

void FryingStation::FirstPiece(const ObjectRef& button, const ObjectRef& simple,
                               const ObjectRef& baked, const ObjectRef& secondButton) {
    PlayClick();
    // Without a sound manager the step still runs, only silently.
    if (SoundManager* sound = Sounds()) sound->PlaySizzlingSound();
    Hide(button);
    Show(simple);
    Show(baked);
    Arm(secondButton);
}

void FryingStation::SecondPiece(const ObjectRef& button, const ObjectRef& simple,
                                const ObjectRef& baked) {
    PlayClick();
    Hide(button);
    Show(simple);
    Show(baked);
    Arm(saltBtn);
    Praise(sparkle, oilTxt.Get());
}

void FryingStation::SaltBtnClicked() {
    if (SoundManager* sound = Sounds()) sound->PlaySaltSound();
    Hide(saltBtn);
    Show(salt);
    Arm(pepperBtn);
}

void FryingStation::PepperBtnClicked() {
    if (SoundManager* sound = Sounds()) sound->PlaySaltSound();
    Hide(pepperBtn);
    Show(pepper);
    Show(waitDial);
    // No button is armed here; the chain goes on only when the delayed ShowNextBtn runs.
    Invoke(&FryingStation::ShowNextBtn, kNextButtonDelay);
    ShowCrossPromo();
}

void FryingStation::ShowNextBtn() {
    Hide(waitDial);
    Show(nextBtn);
}

void FryingStation::NextBtnClicked() {
    PlayClick();
    Push(NextState());
}

}  // namespace game
