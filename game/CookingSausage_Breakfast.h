// The sausage station (state CookingSausage), one of the three frying screens of FryingStation:
// next pushes Toster.
#pragma once

#include "game/FryingStation.h"

namespace game {

class CookingSausage_Breakfast : public FryingStation {
  public:
    CookingSausage_Breakfast() { state = GameState::CookingSausage; }

    ObjectRef sausage1Btn, sausage1Simple, sausage1Baked;
    ObjectRef sausage2Btn, sausage2Simple, sausage2Baked;

    void SausageOneBtnClicked() {
        FirstPiece(sausage1Btn, sausage1Simple, sausage1Baked, sausage2Btn);
    }
    void SausageTwoBtnClicked() { SecondPiece(sausage2Btn, sausage2Simple, sausage2Baked); }

  protected:
    void Start() override;
    GameState NextState() const override { return GameState::Toster; }
    const ObjectRef& FirstPieceButton() const override { return sausage1Btn; }
};

}  // namespace game
