// The egg station (state CookingEgg), one of the three frying screens of FryingStation:
// next pushes CookingBacon.
#pragma once

#include "game/FryingStation.h"

namespace game {

class CookingEgg_Breakfast : public FryingStation {
  public:
    CookingEgg_Breakfast() { state = GameState::CookingEgg; }

    ObjectRef eggBtn, eggSimple, eggBaked;
    ObjectRef eggBtn2, eggSimple2, eggBaked2;

    void EggBtnClicked() { FirstPiece(eggBtn, eggSimple, eggBaked, eggBtn2); }
    void EggTwoBtnClicked() { SecondPiece(eggBtn2, eggSimple2, eggBaked2); }

  protected:
    void Start() override;
    GameState NextState() const override { return GameState::CookingBacon; }
    const ObjectRef& FirstPieceButton() const override { return eggBtn; }
};

}  // namespace game
