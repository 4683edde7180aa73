// The shared design of the three frying screens (eggs, bacon, sausages): oil, fire on, first
// piece, second piece, salt, pepper, then next. Only the next step's button accepts a tap: each
// step hides the tapped button and arms the following one (box collider on, pulse playing), so a
// child is led through the steps in order and no step runs twice. The pepper step shows the cross
// promotion and, 4 seconds of scaled game time later, the next button; `waitDial`, when the
// scene has one, is shown through the wait (it fills as the seconds pass) and hidden with it.
//
// The scene's starting state: oilBtn shown and touchable; onBtn, both piece buttons, saltBtn and
// pepperBtn shown with their colliders off; offBtn, nextBtn, oilTxt, fire, smoke, the four
// looks, salt and pepper hidden. Both pieces in the pan are praised (game::Praise with the
// scene's `sparkle` template, over the oil in the pan). The stations record nothing in GameManager.
// The sizzle started with the first piece runs on until a later screen's start hook stops it. The
// derived stations name their piece fields and handlers and choose the next screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/BasePanel.h"

namespace game {

class FryingStation : public BasePanel {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef oilBtn, onBtn, offBtn, saltBtn, pepperBtn, nextBtn;
    ObjectRef oilTxt, fire, smoke, salt, pepper;
    ObjectRef waitDial;
    ObjectRef sparkle;  // the praise sparkle's template

    static constexpr double kNextButtonDelay = 4.0;

    void OilBtnClicked();
    void OnBtnCLicked();
    void SaltBtnClicked();
    void PepperBtnClicked();
    void ShowNextBtn();
    void NextBtnClicked();

  protected:
    // The screen that next pushes.
    virtual GameState NextState() const = 0;
    // The first piece's button, armed by the fire step.
    virtual const ObjectRef& FirstPieceButton() const = 0;
    // Step 3 (first piece; starts the sizzle) and step 4 (second piece).
    void FirstPiece(const ObjectRef& button, const ObjectRef& simple, const ObjectRef& baked,
                    const ObjectRef& secondButton);
    void SecondPiece(const ObjectRef& button, const ObjectRef& simple, const ObjectRef& baked);
};

}  // namespace game
