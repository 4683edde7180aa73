// The plate screen (state PlateSelection): the child taps one of the plate designs; its name
// goes into GameManager::plateIndex and exactly its selection object is shown. Next pushes
// Decoration, which shows its own plate object of that name. The start hook resets the choice
// to "0" (so next without a tap leaves "0"), hides the cross promotion and asks for a
// rate-controlled interstitial. A tapped object whose name matches no plate hides all of them
// and is still stored.
//
// Guidance: the plate buttons (`plateButtons`) pulse until the first tap on one; from then on
// they stand still and `nextBtn` pulses. Next works before any tap, it only does not invite one.
// Each choice is praised (game::Praise with the scene's `sparkle` template, over the plate).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/BasePanel.h"

namespace game {

class PlateSelection_Breakfast : public BasePanel {
  public:
    PlateSelection_Breakfast() { state = GameState::PlateSelection; }

    std::vector<engine::Ref<engine::GameObject>> plates;
    std::vector<engine::Ref<engine::GameObject>> plateButtons;
    engine::Ref<engine::GameObject> nextBtn;
    engine::Ref<engine::GameObject> sparkle;  // the praise sparkle's template

    static constexpr std::string_view kNoPlate = "0";

    void PlateBtnClicked(const engine::Ref<engine::GameObject>& item);
    void NextBtnClicked();

  protected:
    void Start() override;
};

}  // namespace game
