/*
 * Runs the plate choice: a tap records the tapped object's name in GameManager, and next moves on
 * with whatever name is stored by then.
 */
#include "game/PlateSelection_Breakfast.h"

#include "game/GameManager.h"
#include "game/Praise.h"
#include "game/ScreenActions.h"

namespace game {

void PlateSelection_Breakfast::Start() {
    if (GameManager* manager = GameManager::Instance()) manager->plateIndex = std::string(kNoPlate);
    HideCrossPromo();
    ShowRateControlledInterstitial();
}

void PlateSelection_Breakfast::PlateBtnClicked(const engine::Ref<engine::GameObject>& item) {
    PlayClick();
    if (!item) return;
    const std::string name = item->name;
    // Plates are matched by object name, so a button and its selection object must be named alike.
    // The `plate &&` test keeps an empty slot from being dereferenced.
    for (const auto& plate : plates) SetShown(plate, plate && plate->name == name);
    if (GameManager* manager = GameManager::Instance()) manager->plateIndex = name;
    // The choice is made: the plates stop inviting and next starts.
    for (const auto& button : plateButtons) {
        if (!button) continue;
        if (auto* pulse = button->GetComponent<ui::TweenScale>()) pulse->SetEnabled(false);
        // The tween may stop mid-pulse, so the scale is put back to 1 by hand.
        button->transform().localScale = {1, 1, 1};
    }
    Arm(nextBtn);
    Praise(sparkle, item.Get());
}

void PlateSelection_Breakfast::NextBtnClicked() {
    PlayClick();
    Push(GameState::Decoration);
}

}  // namespace game
