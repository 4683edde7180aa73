// The small button bar a screen can carry: a menu button that slides three buttons out and back
// in (home, replay, sound), an optional back button and an optional next button. It animates the
// buttons and keeps the sound button's look ("button_sound" / "button_mute") in step with
// GameManager::isSoundPaused; what home, replay, back and next do beyond their bounce is bound to
// those buttons in the scene.
//
// States: collapsed (at start) and expanded. Each menu tap toggles between them and locks the
// menu button (isEnable false) until toogleEnable runs; a tap while locked does nothing.
// Disabling the bar while it is expanded and unlocked collapses it. Missing buttons or tweens
// make their part of an operation do nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BaseButtonsMenu : public engine::Component {
  public:
    static constexpr const char* kSoundOnSprite = "button_sound";
    static constexpr const char* kSoundOffSprite = "button_mute";

    bool isMenuExpanded = false;
    bool isEnable = true;
    bool isNextButtonVisible = false;
    bool isBackButtonVisible = false;
    engine::Ref<engine::GameObject> MenuButton, HomeButton, ReplayButton, SoundButton, backButton,
        nextButton;

    void OnMenuButtonClicked();
    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnSoundButtonClicked();

    // Resets the object's scale tween to its beginning and plays it forward (the press bounce).
    void runScaleTween(const engine::Ref<engine::GameObject>& obj);
    void toogleEnable() { isEnable = !isEnable; }
    void showNextButton();

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    void ApplyVisibility();
    void SetSoundLook(const std::string& sprite);
    void SlideButtons(bool out);
};

}  // namespace game
