#include "scene/MainMenuScreen.h"

#include "game/MainMenuPanel.h"
#include "scene/SceneKit.h"

namespace scene {

game::BasePanel* BuildMainMenu(engine::GameObject* panelsRoot) {
    engine::GameObject* screen = AddScreenTemplate(panelsRoot, "MainMenuPanel", PictureOr("menu/background", "cooking/background"));
    auto* menu = screen->AddComponent<game::MainMenuPanel>();

    AddSprite(screen, "Pan", "cooking/pan", {0, -150, 0}, 1, {434, 266});
    AddSprite(screen, "Egg", "cooking/egg_cooked", {-60, -130, 0}, 2);
    AddSprite(screen, "Bacon", "cooking/bacon_cooked", {80, -170, 0}, 2, {200, 74});
    AddSprite(screen, "Toast", "toaster/toast", {-400, -170, 0}, 2);
    AddSprite(screen, "Plate", "plates/1", {400, -180, 0}, 1, {260, 260});

    engine::GameObject* play = AddButton(screen, "PlayButton", "button_play", {0, 110, 0}, 5, {230, 230});
    AddPulse(play, true, 1.1f);
    OnClick(play, menu, &game::MainMenuPanel::PlayBtnClicked);
    engine::GameObject* rate = AddButton(screen, "RateButton", "button_rate", {-540, 260, 0}, 5);
    OnClick(rate, menu, &game::MainMenuPanel::RateUsBtnClicked);
    engine::GameObject* more = AddButton(screen, "MoreButton", "button_more", {540, 260, 0}, 5);
    OnClick(more, menu, &game::MainMenuPanel::MorefunBtnClicked);
    return menu;
}

}  // namespace scene
