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
    BuildFryingStation(
        screen, station, {"cooking/bacon_raw", "cooking/bacon_cooked", {0, 45, 0}, {0, -45, 0}, -8},
        {"bacon1", "", station->bacon1Btn, station->bacon1Simple, station->bacon1Baked},
        {"bacon2", "", station->bacon2Btn, station->bacon2Simple, station->bacon2Baked});
    OnClick(station->bacon1Btn.Get(), station, &game::CookingBacon_Breakfast::BaconOneBtnClicked);
    OnClick(station->bacon2Btn.Get(), station, &game::CookingBacon_Breakfast::BaconTwoBtnClicked);
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
