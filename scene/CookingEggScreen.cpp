/*
 * Builds the egg station's template by letting the shared frying layout make two eggs, then
 * storing each egg's parts in the station's matching fields and joining its button to its own
 * click handler.
 */
#include "game/CookingEgg_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingScreens.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"

namespace scene {

game::BasePanel* BuildCookingEgg(engine::GameObject* panelsRoot) {
    engine::GameObject* screen =
        AddScreenTemplate(panelsRoot, "CookingEgg_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingEgg_Breakfast>();
    FryingPiece first, second;
    // The station component must exist by now, as the layout takes it along with the screen. The
    // eggs lie side by side, x -95 and 95, with a slight stagger of y 10 and -10.
    BuildFryingStation(screen, station,
                       {"cooking/egg_raw", "cooking/egg_cooked", {-95, 10, 0}, {95, -10, 0}, 0},
                       first, second);
    station->eggBtn = first.button;
    first.button->name = "eggBtn";
    station->eggSimple = first.simple;
    first.simple->name = "eggSimple";
    station->eggBaked = first.baked;
    first.baked->name = "eggBaked";
    station->eggBtn2 = second.button;
    second.button->name = "eggBtn2";
    station->eggSimple2 = second.simple;
    second.simple->name = "eggSimple2";
    station->eggBaked2 = second.baked;
    second.baked->name = "eggBaked2";
    OnClick(first.button, station, &game::CookingEgg_Breakfast::EggBtnClicked);
    OnClick(second.button, station, &game::CookingEgg_Breakfast::EggTwoBtnClicked);
    // Also sets the station's baseButtonsMenu, so it needs the finished component.
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
