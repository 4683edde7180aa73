/*
 * Keeps a button's state and shows the sprite that belongs to it. Presses, enabling and the
 * per-frame check all go through SetState, which stores the state and calls ShowSprite. Clicks run
 * the handlers with `current` set to this button.
 */
#include "ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "ui/UISprite.h"

namespace ui {

UIButton* UIButton::current = nullptr;

void UIButton::SetIsEnabled(bool value) {
    interactable = value;
    // Forgets the fingers still down; their later release finds a count of 0 and leaves it there.
    if (!value) pressCount = 0;
    SetState(isEnabled() ? State::Normal : State::Disabled);
}

void UIButton::SetState(State state) {
    currentState = state;
    ShowSprite();
}

void UIButton::SetAllSprites(const std::string& spriteName) {
    normalSprite = hoverSprite = pressedSprite = disabledSprite = spriteName;
    ShowSprite();
}

void UIButton::OnPress(bool pressed) {
    if (!isEnabled()) return;
    // Counts fingers: two down give 2, lifting one leaves 1 and the button stays pressed, lifting
    // the other gives 0 and Normal. The count never drops below 0.
    pressCount = pressed ? pressCount + 1 : (pressCount > 0 ? pressCount - 1 : 0);
    SetState(pressCount > 0 ? State::Pressed : State::Normal);
}

void UIButton::OnClick() {
    if (!isEnabled()) return;
    // Saved and restored, so a click triggered inside a handler does not lose the outer button.
    UIButton* previous = current;
    current = this;
    onClick.Invoke();
    current = previous;
}

void UIButton::Start() {
    SetState(isEnabled() ? currentState : State::Disabled);
}

void UIButton::Update() {
    // Brings the state back in line with `interactable`, for instance when SetIsEnabled(true) was
    // called while the component was disabled and so left the state Disabled.
    if (!interactable && currentState != State::Disabled) SetState(State::Disabled);
    if (interactable && currentState == State::Disabled) SetState(State::Normal);
}

UISprite* UIButton::Target() {
    // Looked up again on each call until a sprite is found, then kept.
    if (!tweenTarget) tweenTarget = gameObject()->GetComponent<UISprite>();
    return tweenTarget.Get();
}

const std::string& UIButton::SpriteFor(State state) const {
    const std::string* name = &normalSprite;
    switch (state) {
        case State::Normal:
            break;
        case State::Hover:
            name = &hoverSprite;
            break;
        case State::Pressed:
            name = &pressedSprite;
            break;
        case State::Disabled:
            name = &disabledSprite;
            break;
    }
    return name->empty() ? normalSprite : *name;
}

void UIButton::ShowSprite() {
    const std::string& name = SpriteFor(currentState);
    if (name.empty()) return;
    if (UISprite* sprite = Target()) sprite->spriteName = name;
}

}  // namespace ui
