// A button: a press on its object (through its box collider, see UIEventSystem) shows the
// pressed sprite, and a release over it without a drag runs the `onClick` handlers. A button
// that is not enabled (isEnabled false, or the component disabled) shows its disabled sprite and
// ignores presses; the press still stops at it and does not reach what lies below.
//
// The sprite shown is the one of the button's state (normal, hover, pressed, disabled) on
// `tweenTarget`, the sprite widget on the button's own object unless set; a state whose sprite
// name is empty shows the normal sprite, and with no names at all the sprite is left alone.
// Any finger may press a button; it stays pressed until the last finger on it is lifted.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIEventHandler.h"
#include "ui/UIHandlerList.h"

namespace ui {

class UISprite;

class UIButton : public engine::Component, public UIEventHandler {
  public:
    enum class State { Normal, Hover, Pressed, Disabled };

    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    engine::Ref<UISprite> tweenTarget;
    UIHandlerList onClick;

    bool isEnabled() const { return interactable && enabled(); }
    void SetIsEnabled(bool value);
    State state() const { return currentState; }
    void SetState(State state);
    // Sets every state's sprite name (and the sprite shown) at once.
    void SetAllSprites(const std::string& spriteName);

    void OnPress(bool pressed) override;
    void OnClick() override;

    // The button running its onClick handlers (none outside them).
    static UIButton* current;

  protected:
    void Start() override;
    void Update() override;

  private:
    UISprite* Target();
    const std::string& SpriteFor(State state) const;
    void ShowSprite();

    bool interactable = true;
    State currentState = State::Normal;
    int pressCount = 0;
};

}  // namespace ui
