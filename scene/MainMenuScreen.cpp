// The main menu's template: a big pulsing play button in the middle of the kitchen, the pan
// and the breakfast around it, rate and more-games buttons in the bottom corners.
#include "game/MainMenuPanel.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"

namespace scene {

game::BasePanel* BuildMainMenu(engine::GameObject* templates) {
    engine::GameObject* screen = AddScreenTemplate(
        templates, "MainMenuPanel", PictureOr("menu/background", "cooking/background"));
    auto* menu = screen->AddComponent<game::MainMenuPanel>();

    engine::GameObject* play =
        AddButton(screen, "PlayButton", PictureOr("menu/button_play_big", "button_play"),
                  {0, 90, 0}, 5, {240, 240});
    AddPulse(play, true, 1.1f);
    OnClick(play, menu, &game::MainMenuPanel::PlayBtnClicked);
    engine::GameObject* rate = AddButton(screen, "RateButton", "button_rate", {-540, 170, 0}, 5);
    OnClick(rate, menu, &game::MainMenuPanel::RateUsBtnClicked);
    engine::GameObject* more = AddButton(screen, "MoreButton", "button_more", {540, 170, 0}, 5);
    OnClick(more, menu, &game::MainMenuPanel::MorefunBtnClicked);
    return menu;
}

}  // namespace scene
