// The bacon station (state CookingBacon), one of the three frying screens of FryingStation:
// next pushes CookingSausage.
#pragma once

#include "game/FryingStation.h"

namespace game {

class CookingBacon_Breakfast : public FryingStation {
  public:
    CookingBacon_Breakfast() { state = GameState::CookingBacon; }

    ObjectRef bacon1Btn, bacon1Simple, bacon1Baked;
    ObjectRef bacon2Btn, bacon2Simple, bacon2Baked;

    void BaconOneBtnClicked() { FirstPiece(bacon1Btn, bacon1Simple, bacon1Baked, bacon2Btn); }
    void BaconTwoBtnClicked() { SecondPiece(bacon2Btn, bacon2Simple, bacon2Baked); }

  protected:
    void Start() override;
    GameState NextState() const override { return GameState::CookingSausage; }
    const ObjectRef& FirstPieceButton() const override { return bacon1Btn; }
};

}  // namespace game
