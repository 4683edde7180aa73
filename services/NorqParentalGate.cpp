/*
 * Runs one question at a time: Ask stores the two actions, draws the numbers and shows the object,
 * and taps are then compared with `asked` in order. The object's active flag tells whether a
 * question is open. The ways out here all go through Close, which hides the gate and empties both
 * actions before the chosen one is run, so an action may call Ask again at once.
 */
#include "services/NorqParentalGate.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Log.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace services {

namespace {
constexpr engine::Color kFace{1, 1, 1, 1};
constexpr engine::Color kTappedFace{0.55f, 0.95f, 0.55f, 1};
}  // namespace

void NorqParentalGateBackdrop::OnPress(bool pressed) {
    // At the press's end: the whole press is the gate's, so the screen beneath never sees its
    // start with the gate gone.
    if (!pressed && gate) gate->WrongAnswer();
}

const char* NorqParentalGate::NumberWord(int number) {
    static const char* const kWords[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    return number >= 0 && number <= 9 ? kWords[number] : "";
}

bool NorqParentalGate::Ask(Action p_passed, Action p_turnedAway) {
    // Returning early keeps the open question's actions in place; neither action of the refused
    // request is run.
    if (IsShown()) {
        engine::Log::Warning(
            "services: the grown-ups' gate is already asking; the new request opens nothing");
        return false;
    }
    pendingPassed = std::move(p_passed);
    pendingTurnedAway = std::move(p_turnedAway);
    NewQuestion();
    gameObject()->SetActive(true);
    return true;
}

bool NorqParentalGate::IsShown() const {
    return gameObject()->activeSelf();
}

void NorqParentalGate::NewQuestion() {
    if (!seeded) SeedQuestions(std::random_device{}());
    // kAnswers different numbers from 1 to 9 on the buttons, in a shuffled order; the first
    // kAsked of the draw are asked, in the draw's order.
    std::array<int, 9> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    std::shuffle(pool.begin(), pool.end(), random);
    asked.assign(pool.begin(), pool.begin() + kAsked);
    std::copy(pool.begin(), pool.begin() + kAnswers, shownNumbers.begin());
    // Without this second shuffle the numbers to tap would sit on the first kAsked buttons, in the
    // order asked.
    std::shuffle(shownNumbers.begin(), shownNumbers.end(), random);
    tapped = 0;
    for (int slot = 0; slot < kAnswers; ++slot) {
        if (ui::UILabel* label = answers[slot].label.Get())
            label->text = std::to_string(shownNumbers[slot]);
        // Clears the tapped colour left by the previous question.
        ShowTapped(slot, false);
    }
    if (ui::UILabel* label = question.Get()) label->text = Question();
}

std::string NorqParentalGate::Question() const {
    if (asked.empty()) return "";
    std::string text = portrait ? "For grown-ups:\ntap " : "For grown-ups: tap ";
    for (size_t i = 0; i < asked.size(); ++i) {
        if (i > 0) text += portrait ? ",\nthen " : ", then ";
        text += NumberWord(asked[i]);
    }
    return text;
}

engine::GameObject* NorqParentalGate::AnswerButton(int number) const {
    for (int slot = 0; slot < kAnswers; ++slot)
        if (shownNumbers[slot] == number) return answers[slot].button.Get();
    return nullptr;
}

void NorqParentalGate::ShowTapped(int slot, bool rightly) {
    if (ui::UIWidget* face = answers[slot].face.Get()) face->color = rightly ? kTappedFace : kFace;
}

void NorqParentalGate::AnswerClicked(int slot) {
    if (!IsShown() || slot < 0 || slot >= kAnswers) return;
    // With `asked` starting 4, 7, a first tap on 7 is compared with 4 and ends the question;
    // `tapped` moves on only after a right tap.
    if (tapped >= static_cast<int>(asked.size()) || shownNumbers[slot] != asked[tapped]) {
        WrongAnswer();
        return;
    }
    ShowTapped(slot, true);
    if (++tapped < static_cast<int>(asked.size())) return;
    if (Action action = Close(true)) action();
}

// Hands the action back instead of running it, so the caller decides: Dismiss drops it, and
// neither action runs. Both members are set to null because a moved-from one need not be empty and
// the other would outlive its question.
NorqParentalGate::Action NorqParentalGate::Close(bool passed) {
    Action action = passed ? std::move(pendingPassed) : std::move(pendingTurnedAway);
    pendingPassed = nullptr;
    pendingTurnedAway = nullptr;
    tapped = 0;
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

}  // namespace services
