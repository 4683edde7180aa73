// The grown-ups' gate: a modal screen in the hub's own layer that stands before every way out of
// the game and before the consent question when the build setting parentalGate is on. It asks
// to hold its two marked spots at the same time for kHoldSeconds (the instruction is written, for
// the parent; a child who cannot read, tapping around, never holds both long enough).
//
// States: hidden, or shown for one request (what runs on passing, what runs when turned away).
//  - Both spots held kHoldSeconds of unscaled time (the consent question freezes game time):
//    passed; the gate hides, then the request's `passed` runs.
//  - Letting go early: not passed, not turned away; the hold starts again from nothing.
//  - The cancel button, or a press anywhere on the gate but its spots (the wrong answer): the gate
//    hides and the request's `turnedAway` runs; nothing is opened.
//  - Dismiss: hides and runs nothing (the question it stood for was answered another way).
// A request while the gate is shown is refused with a log line: the open request keeps it.
//
// While shown, the game's press routing is off (NorqConsentPopUp on the same object), so a
// press on the gate never reaches the game beneath. Its targets are at least kMinTarget px.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIEventHandler.h"

namespace ui {
class UIWidget;
}  // namespace ui

namespace services {

// One of the gate's two marked spots: held while a finger is down on it.
class NorqParentalGateSpot : public engine::Component, public ui::UIEventHandler {
  public:
    bool Held() const { return held; }
    void OnPress(bool pressed) override;

  protected:
    void OnDisable() override;

  private:
    bool held = false;
};

class NorqParentalGate;

// The gate's backdrop, under its spots and buttons: a press on it is the wrong answer.
class NorqParentalGateBackdrop : public engine::Component, public ui::UIEventHandler {
  public:
    engine::Ref<NorqParentalGate> gate;
    void OnPress(bool pressed) override;
};

class NorqParentalGate : public engine::Component {
  public:
    static constexpr double kHoldSeconds = 3;
    static constexpr int kMinTarget = 96;
    using Action = std::function<void()>;

    engine::Ref<NorqParentalGateSpot> firstSpot;
    engine::Ref<NorqParentalGateSpot> secondSpot;
    engine::Ref<ui::UIWidget> progress;  // grows from nothing to progressWidth while held
    int progressWidth = 400;

    // Shows the gate for one request; false (with a log line) when it is shown already.
    bool Ask(Action p_passed, Action p_turnedAway = nullptr);
    bool IsShown() const;
    // Seconds both spots have been held together, towards kHoldSeconds.
    double HeldSeconds() const { return heldSeconds; }

    void CancelClicked();
    void WrongAnswer();
    void Dismiss();

  protected:
    void Update() override;

  private:
    // Hides the gate and hands back the request's action for that ending (the request is over
    // before the action runs, so the action may ask again).
    Action Close(bool passed);
    void ShowProgress();

    Action pendingPassed;
    Action pendingTurnedAway;
    double heldSeconds = 0;
};

}  // namespace services
