// The bacon station's template: the frying layout (FryingStationLayout.h) with two rashers.
#include "game/CookingBacon_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"

namespace scene {

game::BasePanel* BuildCookingBacon(engine::GameObject* templates) {
    engine::GameObject* screen =
        AddScreenTemplate(templates, "CookingBacon_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingBacon_Breakfast>();
    // The station's own fields go in as arguments to receive what is built for each rasher, so the
    // component has to be added before this call.
    BuildFryingStation(
        screen, station, {"cooking/bacon_raw", "cooking/bacon_cooked", {0, 45, 0}, {0, -45, 0}, -8},
        {"bacon1", "", station->bacon1Btn, station->bacon1Simple, station->bacon1Baked},
        {"bacon2", "", station->bacon2Btn, station->bacon2Simple, station->bacon2Baked});
    // Both buttons are read from the fields the layout call has just filled; wired any earlier,
    // these lines would find no button to attach to.
    OnClick(station->bacon1Btn.Get(), station, &game::CookingBacon_Breakfast::BaconOneBtnClicked);
    OnClick(station->bacon2Btn.Get(), station, &game::CookingBacon_Breakfast::BaconTwoBtnClicked);
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
