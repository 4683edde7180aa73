/*
 * Builds the sausage station's template from the shared frying layout, which returns two sausages
 * as generic pieces that are then named, stored in the station and wired to its click handlers.
 */
#include "game/CookingSausage_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingScreens.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"

namespace scene {

game::BasePanel* BuildCookingSausage(engine::GameObject* panelsRoot) {
    engine::GameObject* screen =
        AddScreenTemplate(panelsRoot, "CookingSausage_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingSausage_Breakfast>();
    FryingPiece first, second;
    // The sausages sit at y 40 and -40, 80 units apart, and come back through the last two
    // arguments.
    BuildFryingStation(
        screen, station,
        {"cooking/sausage_raw", "cooking/sausage_cooked", {0, 40, 0}, {0, -40, 0}, 10}, first,
        second);
    // `first` must go to the sausage1 fields and to SausageOneBtnClicked below: a mix-up would let
    // a tap on one sausage act on the other.
    station->sausage1Btn = first.button;
    first.button->name = "sausage1Btn";
    station->sausage1Simple = first.simple;
    first.simple->name = "sausage1Simple";
    station->sausage1Baked = first.baked;
    first.baked->name = "sausage1Baked";
    station->sausage2Btn = second.button;
    second.button->name = "sausage2Btn";
    station->sausage2Simple = second.simple;
    second.simple->name = "sausage2Simple";
    station->sausage2Baked = second.baked;
    second.baked->name = "sausage2Baked";
    OnClick(first.button, station, &game::CookingSausage_Breakfast::SausageOneBtnClicked);
    OnClick(second.button, station, &game::CookingSausage_Breakfast::SausageTwoBtnClicked);
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
