/*
 * Runs the two-spot hold and ends each request in one of its two actions or in none. The spots
 * only record whether they are pressed; the gate's per-frame update reads both and adds up the
 * time. Endings go through Close, which clears the request and hides the gate before the caller
 * runs the action it returns.
 */
#include "services/NorqParentalGate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/UIWidget.h"

namespace services {

void NorqParentalGateSpot::OnPress(bool pressed) {
    held = pressed;
    // The spot answers the finger at once: it swells while held.
    const float scale = pressed ? 1.15f : 1.0f;
    gameObject()->transform().localScale = {scale, scale, 1};
}

// Without this reset, a spot disabled under a finger would still count as held when the gate is
// next shown.
void NorqParentalGateSpot::OnDisable() {
    held = false;
    gameObject()->transform().localScale = {1, 1, 1};
}

void NorqParentalGateBackdrop::OnPress(bool pressed) {
    if (pressed && gate) gate->WrongAnswer();
}

bool NorqParentalGate::Ask(Action p_passed, Action p_turnedAway) {
    // Refused before anything is stored, so the open request keeps its own actions and its
    // progress.
    if (IsShown()) {
        engine::Log::Warning(
            "services: the grown-ups' gate is already asking; the new request opens nothing");
        return false;
    }
    pendingPassed = std::move(p_passed);
    pendingTurnedAway = std::move(p_turnedAway);
    heldSeconds = 0;
    ShowProgress();
    gameObject()->SetActive(true);
    return true;
}

bool NorqParentalGate::IsShown() const {
    return gameObject()->activeSelf();
}

NorqParentalGate::Action NorqParentalGate::Close(bool passed) {
    Action action = passed ? std::move(pendingPassed) : std::move(pendingTurnedAway);
    // A moved-from std::function has no specified content, so both are emptied explicitly.
    pendingPassed = nullptr;
    pendingTurnedAway = nullptr;
    heldSeconds = 0;
    gameObject()->SetActive(false);
    return action;
}

void NorqParentalGate::CancelClicked() {
    if (!IsShown()) return;
    if (Action action = Close(false)) action();
}

void NorqParentalGate::WrongAnswer() {
    CancelClicked();
}

void NorqParentalGate::Dismiss() {
    if (IsShown()) Close(false);
}

void NorqParentalGate::Update() {
    const bool bothHeld = firstSpot && secondSpot && firstSpot->Held() && secondSpot->Held();
    // Letting go early is no answer: the hold starts again.
    heldSeconds = bothHeld ? heldSeconds + engine().time().unscaledDeltaTime() : 0;
    ShowProgress();
    // The small tolerance absorbs rounding: frame times that should add up to 3 can sum to
    // slightly less.
    if (heldSeconds >= kHoldSeconds - 1e-9)
        if (Action action = Close(true)) action();
}

void NorqParentalGate::ShowProgress() {
    if (ui::UIWidget* bar = progress.Get()) {
        const double share = std::min(1.0, heldSeconds / kHoldSeconds);
        // Half the hold, 1.5 s of 3, gives 200 of 400 px; a share under one pixel truncates to 0
        // and hides the bar.
        bar->width = static_cast<int>(share * progressWidth);
        bar->gameObject()->SetActive(bar->width > 0);
    }
}

}  // namespace services
