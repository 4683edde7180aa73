/*
 * Turns taps on the bar into tweens, sprite changes and visibility. Each tap handler bounces its
 * own button through runScaleTween; the menu tap also slides the other three, and the sound tap
 * flips the flag held by GameManager. The scene's references and GameManager are tested before
 * use, so a partly filled bar still works.
 */
#include "game/BaseButtonsMenu.h"

#include "engine/base/Log.h"
#include "game/GameManager.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UISprite.h"

namespace game {

void BaseButtonsMenu::Start() {
    isMenuExpanded = false;
    isEnable = true;
    ApplyVisibility();
    GameManager* manager = GameManager::Instance();
    // Only the muted look is applied here; with sound on, the button keeps the sprite it already
    // has.
    if (manager && manager->isSoundPaused) SetSoundLook(kSoundOffSprite);
}

void BaseButtonsMenu::OnDisable() {
    // Collapsing goes through the tap handler, so it obeys the isEnable lock and leaves it set.
    if (isMenuExpanded) OnMenuButtonClicked();
    ApplyVisibility();
}

void BaseButtonsMenu::ApplyVisibility() {
    // Flags only ever hide: true leaves the button's active state alone. Since OnDisable runs this
    // too, a next button revealed by showNextButton is hidden again while its flag is false.
    if (!isBackButtonVisible && backButton) backButton->SetActive(false);
    if (!isNextButtonVisible && nextButton) nextButton->SetActive(false);
}

void BaseButtonsMenu::runScaleTween(const engine::Ref<engine::GameObject>& obj) {
    if (!obj) return;
    if (auto* tween = obj->GetComponent<ui::TweenScale>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void BaseButtonsMenu::SlideButtons(bool out) {
    for (const engine::Ref<engine::GameObject>* button :
         {&HomeButton, &ReplayButton, &SoundButton}) {
        if (!*button) continue;
        if (auto* slide = (*button)->GetComponent<ui::TweenPosition>()) slide->Play(out);
    }
}

void BaseButtonsMenu::OnMenuButtonClicked() {
    if (!isEnable) return;
    // toogleEnable flips this rather than setting it, so one call per tap unlocks the menu and a
    // second would lock it again.
    isEnable = false;
    runScaleTween(MenuButton);
    // Flipped before the slide, which takes the new state: from collapsed, false becomes true and
    // the buttons play outwards.
    isMenuExpanded = !isMenuExpanded;
    SlideButtons(isMenuExpanded);
    engine::Log::Info("Menu Button Clicked");
}

void BaseButtonsMenu::OnHomeButtonClicked() {
    runScaleTween(HomeButton);
    engine::Log::Info("Home Button Clicked");
}

void BaseButtonsMenu::OnReplayButtonClicked() {
    runScaleTween(ReplayButton);
    engine::Log::Info("Replay Button Clicked");
}

void BaseButtonsMenu::OnSoundButtonClicked() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->isSoundPaused = !manager->isSoundPaused;
        // Chosen after the flip: going from false to true shows "button_mute".
        SetSoundLook(manager->isSoundPaused ? kSoundOffSprite : kSoundOnSprite);
    }
    runScaleTween(SoundButton);
}

void BaseButtonsMenu::showNextButton() {
    if (nextButton) nextButton->SetActive(true);
}

void BaseButtonsMenu::SetSoundLook(const std::string& sprite) {
    if (!SoundButton) return;
    if (auto* widget = SoundButton->GetComponent<ui::UISprite>()) widget->spriteName = sprite;
    // The button holds sprites of its own, so changing the widget alone would leave those at the
    // old look.
    if (auto* button = SoundButton->GetComponent<ui::UIButton>()) button->SetAllSprites(sprite);
}

}  // namespace game
