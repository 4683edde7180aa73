// The game's screens, one row each, in the order the navigation controller registers them (the
// main menu, shown first, leads). A row names the screen's state, the builder of its template,
// the objects a step of the screen shows for the child to watch and the screens it leads to
// (their pictures are made ready while it shows, see ScreenPictures.h). A builder (one file a
// screen, <Name>Screen.cpp) builds the template inactive under `templates`, with the screen's panel
// component, and returns that component; every showing is a fresh copy of it. No ad may lie over
// a watched object, as none may over a touch box (tests/scene/PlayAreaLayoutTest.cpp measures
// both on every screen of this table). README's "Adding a screen" says what a new one needs.
#pragma once

#include <string>
#include <vector>

#include "game/GameState.h"

namespace engine {
class GameObject;
}
namespace game {
class BasePanel;
}

namespace scene {

using ScreenBuilder = game::BasePanel* (*)(engine::GameObject* templates);

game::BasePanel* BuildMainMenu(engine::GameObject* templates);
game::BasePanel* BuildCookingEgg(engine::GameObject* templates);
game::BasePanel* BuildCookingSausage(engine::GameObject* templates);
game::BasePanel* BuildCookingBacon(engine::GameObject* templates);
game::BasePanel* BuildToaster(engine::GameObject* templates);
game::BasePanel* BuildPlateSelection(engine::GameObject* templates);
game::BasePanel* BuildDecoration(engine::GameObject* templates);
game::BasePanel* BuildGallery(engine::GameObject* templates);

struct ScreenEntry {
    game::GameState state;
    ScreenBuilder build;
    std::vector<std::string> watched;
    std::vector<game::GameState> leadsTo;
};

inline const ScreenEntry kScreens[] = {
    {game::GameState::MainMenu,
     BuildMainMenu,
     {},
     {game::GameState::CookingEgg, game::GameState::Gallery}},
    {game::GameState::CookingEgg,
     BuildCookingEgg,
     {"fire", "offBtn", "Pan", "salt", "pepper"},
     {game::GameState::CookingBacon}},
    {game::GameState::CookingSausage,
     BuildCookingSausage,
     {"fire", "offBtn", "Pan", "salt", "pepper"},
     {game::GameState::Toster}},
    {game::GameState::CookingBacon,
     BuildCookingBacon,
     {"fire", "offBtn", "Pan", "salt", "pepper"},
     {game::GameState::CookingSausage}},
    // The plates pass quickly and the decoration has the most pictures: they are made ready from
    // the toaster on.
    {game::GameState::Toster,
     BuildToaster,
     {"Toaster", "simpleBread", "bakedBread"},
     {game::GameState::PlateSelection, game::GameState::Decoration}},
    {game::GameState::PlateSelection,
     BuildPlateSelection,
     {"1", "2", "3", "4", "5", "6"},
     {game::GameState::Decoration}},
    // The plates are also where the eaten plate goes, under the bites. A new breakfast starts
    // at the egg.
    {game::GameState::Decoration,
     BuildDecoration,
     {"1", "2", "3", "4", "5", "6", "drinkTxt", "Food"},
     {game::GameState::CookingEgg}},
    // The gallery's empty frame leads to a new breakfast.
    {game::GameState::Gallery,
     BuildGallery,
     {"EmptyFrame", "LargePicture"},
     {game::GameState::CookingEgg}},
};

}  // namespace scene
