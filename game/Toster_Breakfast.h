// The toaster screen (state Toster): the child presses the lever once; the bread sinks in,
// smoke rises, and 7 seconds of scaled game time later (waiting while the game is paused) the
// toast and the next button appear with the cross promotion. Next pushes PlateSelection.
//
// States: waiting for the lever (the scene's start: onBtn shown, pulsing and touchable; smoke,
// bakedBread and nextBtn hidden) and toasting. The press turns the lever's collider and pulse
// off, so it cannot be pressed twice. onBtn carries a position tween (the press), a scale tween
// (the pulse) and a box collider; simpleBread a position tween (sinking in). `waitDial`, when
// the scene has one, is shown while the bread toasts (it fills as the seconds pass) and hidden
// when the toast comes up. The toast coming up is praised (game::Praise with the scene's
// `sparkle` template).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/BasePanel.h"

namespace game {

class Toster_Breakfast : public BasePanel {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    Toster_Breakfast() { state = GameState::Toster; }

    ObjectRef onBtn, simpleBread, bakedBread, nextBtn, smoke;
    ObjectRef waitDial;
    ObjectRef sparkle;  // the praise sparkle's template

    static constexpr double kToastingSeconds = 7.0;

    void ObBtnClicked();
    void NextBtnClicked();
    void ShowBakedBread();

  protected:
    void Start() override;
};

}  // namespace game
