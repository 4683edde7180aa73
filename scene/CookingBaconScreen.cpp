/*
 * Builds the bacon station's template: the shared frying layout fills two pieces, whose button,
 * raw and cooked objects are then handed to the station component, and the button bar is added
 * last.
 */
#include "game/CookingBacon_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingScreens.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"

namespace scene {

game::BasePanel* BuildCookingBacon(engine::GameObject* panelsRoot) {
    engine::GameObject* screen =
        AddScreenTemplate(panelsRoot, "CookingBacon_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingBacon_Breakfast>();
    FryingPiece first, second;
    // Fills `first` and `second`, so they may be read only after this call. Their offsets mirror
    // each other, y 45 and -45, which is 90 units between the two strips.
    BuildFryingStation(screen, station,
                       {"cooking/bacon_raw", "cooking/bacon_cooked", {0, 45, 0}, {0, -45, 0}, -8},
                       first, second);
    station->bacon1Btn = first.button;
    first.button->name = "bacon1Btn";
    station->bacon1Simple = first.simple;
    first.simple->name = "bacon1Simple";
    station->bacon1Baked = first.baked;
    first.baked->name = "bacon1Baked";
    station->bacon2Btn = second.button;
    second.button->name = "bacon2Btn";
    station->bacon2Simple = second.simple;
    second.simple->name = "bacon2Simple";
    station->bacon2Baked = second.baked;
    second.baked->name = "bacon2Baked";
    // Each strip has its own handler, which is what tells the station the one that was tapped.
    OnClick(first.button, station, &game::CookingBacon_Breakfast::BaconOneBtnClicked);
    OnClick(second.button, station, &game::CookingBacon_Breakfast::BaconTwoBtnClicked);
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
