// The grown-ups' gate: a modal screen in the hub's own layer that stands before every way out of
// the game and before the consent question when the build setting parentalGate is on. It asks a
// short question in words, "For grown-ups: tap seven, then two", over kAnswers large number
// buttons, which a reading grown-up answers with one finger or a mouse. Every showing asks two
// new numbers (kAsked of them, all different) and lays the numbers out anew over the buttons, so
// neither the question nor where its answer lies can be learnt by heart. A child who cannot read,
// tapping around, is turned away by the first stray tap: random taps pass it well under once in
// a thousand tries (tests/services/NorqParentalGateTest.cpp prints the figure).
//
// States: hidden, or shown for one request (what runs on passing, what runs when turned away),
// with how many of the asked numbers have been tapped.
//  - The asked numbers tapped in the asked order: passed; the gate hides, then the request's
//    `passed` runs. A number tapped rightly turns green.
//  - Any other number (out of order, not asked, or tapped twice), the cancel button, the back
//    key, or a press anywhere on the gate but its buttons (the wrong answer, when it is let go):
//    the gate hides and the request's `turnedAway` runs; nothing is opened.
//  - A press that leaves its button before it is let go answers nothing.
//  - Dismiss: hides and runs nothing (the question it stood for was answered another way).
// A request while the gate is shown is refused with a log line: the open request keeps it.
//
// While shown, the game's press routing is off (NorqConsentPopUp on the same object), so a
// press on the gate never reaches the game beneath. Its targets are at least kMinTarget px.
// The demo and the tests answer it through their own input: AskedNumbers() says what to tap and
// AnswerButton() where each number is.
#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UIEventHandler.h"

namespace ui {
class UILabel;
class UIWidget;
}  // namespace ui

namespace services {

class NorqParentalGate;

// The gate's backdrop, under its buttons: a press on it is the wrong answer, once let go.
class NorqParentalGateBackdrop : public engine::Component, public ui::UIEventHandler {
  public:
    engine::Ref<NorqParentalGate> gate;
    void OnPress(bool pressed) override;
};

class NorqParentalGate : public engine::Component {
  public:
    static constexpr int kAnswers = 4;  // number buttons shown
    static constexpr int kAsked = 2;    // numbers to tap, in order
    static constexpr int kMinTarget = 96;
    using Action = std::function<void()>;

    // One number button: its object (with a button and a box collider), its face and its number.
    struct AnswerSlot {
        engine::Ref<engine::GameObject> button;
        engine::Ref<ui::UIWidget> face;
        engine::Ref<ui::UILabel> label;
    };
    std::array<AnswerSlot, kAnswers> answers;
    engine::Ref<ui::UILabel> question;
    bool portrait = false;  // the question's lines are broken for a narrow screen

    // Shows the gate for one request with a new question; false (with a log line) when it is
    // shown already.
    bool Ask(Action p_passed, Action p_turnedAway = nullptr);
    bool IsShown() const;

    // The question now asked, as written on the gate.
    std::string Question() const;
    // The numbers to tap, in order.
    const std::vector<int>& AskedNumbers() const { return asked; }
    // How many of them have been tapped.
    int Tapped() const { return tapped; }
    // The button showing `number` (none when no button shows it).
    engine::GameObject* AnswerButton(int number) const;
    // The questions after this come from `seed` (each gate starts from a seed of its own).
    void SeedQuestions(uint32_t seed) {
        random.seed(seed);
        seeded = true;
    }

    // Bound to the number buttons (by their place) and to cancel.
    void AnswerClicked(int slot);
    void CancelClicked();
    void WrongAnswer();
    void Dismiss();
    // The number's word ("one" .. "nine").
    static const char* NumberWord(int number);

  private:
    // Draws a new question and lays its numbers out over the buttons.
    void NewQuestion();
    void ShowTapped(int slot, bool rightly);
    // Hides the gate and hands back the request's action for that ending (the request is over
    // before the action runs, so the action may ask again).
    Action Close(bool passed);

    Action pendingPassed;
    Action pendingTurnedAway;
    std::array<int, kAnswers> shownNumbers{};
    std::vector<int> asked;
    int tapped = 0;
    std::minstd_rand random;
    bool seeded = false;  // else the first question seeds it from the system's randomness
};

}  // namespace services
