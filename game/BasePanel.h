// Base of every screen component. A panel is a scene object carrying a BasePanel-derived
// component; the navigation controller registers it under `state` and shows or hides it.
// A popup (`isPopup`) is pushed over the current panel without hiding it.
// The appearance hooks are called by the controller around each show and hide; they do nothing
// here. BackBtnPressed returns to the screen below (a scene back button may be bound to it).
// Panels are copied when the controller runs on templates, so a derived panel must stay
// copy-constructible.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/GameState.h"

namespace game {

class BaseButtonsMenu;

class BasePanel : public engine::Component {
  public:
    GameState state = GameState::MainMenu;
    bool isPopup = false;
    // The panel's button bar; a scene link only, navigation never reads it.
    engine::Ref<BaseButtonsMenu> baseButtonsMenu;

    virtual void BackBtnPressed();

    virtual void MenuWillAppear() {}
    virtual void MenuDidAppear() {}
    virtual void MenuWillDisappear() {}
    virtual void MenuDidDisappear() {}
};

}  // namespace game
