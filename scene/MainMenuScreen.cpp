// The main menu's template: a big pulsing play button in the middle of the kitchen, the pan
// and the breakfast around it, rate and more-games buttons in the bottom corners, and below play
// the gallery's button (a picture frame) that opens the kept plates.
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
    engine::GameObject* gallery =
        AddButton(screen, "GalleryButton", PictureOr("menu/button_gallery", "button_more"),
                  {0, -170, 0}, 5, {140, 140});
    OnClick(gallery, menu, &game::MainMenuPanel::GalleryBtnClicked);
    return menu;
}

}  // namespace scene
