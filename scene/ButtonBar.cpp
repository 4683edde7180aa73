/*
 * Builds a screen's slide-out buttons and wires their taps. Home, replay and sound start at the
 * menu button's own place, each with a disabled tween that ends one step further down than the
 * last. The menu component gets references to all four buttons and handles each tap first; home
 * and replay then play the click and change the navigation stack. Home's tween alone reports the
 * end of the slide, which serves for all three because they share one duration.
 */
#include "scene/ButtonBar.h"

#include "game/BaseButtonsMenu.h"
#include "game/BasePanel.h"
#include "game/GameManager.h"
#include "game/ScreenActions.h"
#include "scene/SceneKit.h"
#include "ui/TweenPosition.h"
#include "ui/UIPanel.h"

namespace scene {

namespace {
using game::BaseButtonsMenu;

// The top left corner of the play area (the ads keep the screen's edges). The three buttons
// slide down the screen's left edge, a column the screens keep free of their own targets, and
// the last one ends just above the bottom band.
constexpr float kButtonSide = 128;
// Half a button plus a gap of 6 puts the centre 70 units below the play area's top.
constexpr engine::Vec3 kMenuPlace{-570, kPlayAreaTop - kButtonSide / 2 - 6, 0};
constexpr float kSlideStep = 135;
// The last button's lower edge lies 70 + 3 * 135 + 64 = 539 units below kPlayAreaTop, so a larger
// step or side can stop the build here.
static_assert(kMenuPlace.y - 3 * kSlideStep - kButtonSide / 2 >= kPlayAreaBottom);
constexpr float kSlideSeconds = 0.3f;

engine::GameObject* SlidingButton(engine::GameObject* bar, const char* name, const char* picture,
                                  int index) {
    engine::GameObject* button = AddButton(bar, name, picture, kMenuPlace, 1);
    AddBounce(button);
    auto* slide = button->AddComponent<ui::TweenPosition>();
    slide->from = kMenuPlace;
    // Index 2, for example, ends 270 units below the menu button; index 0 would not move at all.
    slide->to = kMenuPlace - engine::Vec3{0, kSlideStep * static_cast<float>(index), 0};
    slide->duration = kSlideSeconds;
    slide->method = ui::Ease::EaseOut;
    // Off until the menu plays it, so a fresh screen shows the bar closed.
    slide->SetEnabled(false);
    return button;
}
}  // namespace

game::BaseButtonsMenu* AddButtonBar(engine::GameObject* panelObject, game::BasePanel* panel) {
    engine::GameObject* bar = AddGroup(panelObject, "ButtonBar");
    bar->AddComponent<ui::UIPanel>()->depth = 6;
    auto* menu = bar->AddComponent<BaseButtonsMenu>();
    panel->baseButtonsMenu = menu;

    engine::GameObject* home = SlidingButton(bar, "HomeButton", "button_home", 1);
    engine::GameObject* replay = SlidingButton(bar, "ReplayButton", "button_replay", 2);
    engine::GameObject* sound =
        SlidingButton(bar, "SoundButton", BaseButtonsMenu::kSoundOnSprite, 3);
    // Depth 2 against the sliding buttons' 1 keeps the menu button on top while they share its
    // place.
    engine::GameObject* menuButton = AddButton(bar, "MenuButton", "button_menu", kMenuPlace, 2);
    AddBounce(menuButton);
    menu->MenuButton = menuButton;
    menu->HomeButton = home;
    menu->ReplayButton = replay;
    menu->SoundButton = sound;

    OnClick(menuButton, menu, &BaseButtonsMenu::OnMenuButtonClicked);
    // The menu accepts its next tap once the slide has ended, either way.
    home->GetComponent<ui::TweenPosition>()->onFinished.Add(menu, &BaseButtonsMenu::toogleEnable);
    OnClick<BaseButtonsMenu>(home, menu, [](BaseButtonsMenu& bar) {
        bar.OnHomeButtonClicked();
        game::PlayClick();
        if (auto* navigation = game::GameNavigationController::Instance())
            navigation->PopMenuToState(game::GameState::MainMenu);
    });
    OnClick<BaseButtonsMenu>(replay, menu, [](BaseButtonsMenu& bar) {
        bar.OnReplayButtonClicked();
        game::PlayClick();
        // Popping to the main menu first drops the old breakfast's screens, so the new egg station
        // stands directly on the menu.
        if (auto* navigation = game::GameNavigationController::Instance()) {
            navigation->PopMenuToState(game::GameState::MainMenu);
            navigation->PushPanel(game::GameState::CookingEgg);
        }
    });
    OnClick<BaseButtonsMenu>(sound, menu, [](BaseButtonsMenu& bar) {
        bar.OnSoundButtonClicked();
        game::GameManager* manager = game::GameManager::Instance();
        game::SoundManager* sounds = game::Sounds();
        if (!manager || !sounds) return;
        // Read after the menu's handler has run, so the sound played matches the state that
        // handler leaves.
        if (manager->isSoundPaused)
            sounds->PlayMuteSound();
        else
            sounds->PlayUnMuteSound();
    });
    return menu;
}

}  // namespace scene
