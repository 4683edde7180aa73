// The sausage station's template: the frying layout (FryingStationLayout.h) with two
// sausages.
#include "game/CookingSausage_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"

namespace scene {

game::BasePanel* BuildCookingSausage(engine::GameObject* templates) {
    engine::GameObject* screen =
        AddScreenTemplate(templates, "CookingSausage_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingSausage_Breakfast>();
    // Each group pairs one sausage's name with that sausage's three fields; mixing fields of the
    // two would leave a tap acting on the other one's pictures.
    BuildFryingStation(
        screen, station,
        {"cooking/sausage_raw", "cooking/sausage_cooked", {0, 40, 0}, {0, -40, 0}, 10},
        {"sausage1", "", station->sausage1Btn, station->sausage1Simple, station->sausage1Baked},
        {"sausage2", "", station->sausage2Btn, station->sausage2Simple, station->sausage2Baked});
    // Needs the button fields filled by the layout call, so it stays after it.
    OnClick(station->sausage1Btn.Get(), station,
            &game::CookingSausage_Breakfast::SausageOneBtnClicked);
    OnClick(station->sausage2Btn.Get(), station,
            &game::CookingSausage_Breakfast::SausageTwoBtnClicked);
    // Stores the new bar in the station's baseButtonsMenu, so it needs the component as well as
    // the screen object.
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
