// The egg station's template: the frying layout (FryingStationLayout.h) with two eggs.
#include "game/CookingEgg_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/FryingStationLayout.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"

namespace scene {

game::BasePanel* BuildCookingEgg(engine::GameObject* templates) {
    engine::GameObject* screen =
        AddScreenTemplate(templates, "CookingEgg_Breakfast", "cooking/background");
    auto* station = screen->AddComponent<game::CookingEgg_Breakfast>();
    // Both eggs go by the name "egg", and the second string, empty or "2", tells them apart, where
    // the bacon and sausage stations number the name itself.
    BuildFryingStation(screen, station,
                       {"cooking/egg_raw", "cooking/egg_cooked", {-95, 10, 0}, {95, -10, 0}, 0},
                       {"egg", "", station->eggBtn, station->eggSimple, station->eggBaked},
                       {"egg", "2", station->eggBtn2, station->eggSimple2, station->eggBaked2});
    // The layout call above supplies eggBtn and eggBtn2, so the wiring has to follow it; each egg
    // has a handler of its own.
    OnClick(station->eggBtn.Get(), station, &game::CookingEgg_Breakfast::EggBtnClicked);
    OnClick(station->eggBtn2.Get(), station, &game::CookingEgg_Breakfast::EggTwoBtnClicked);
    AddButtonBar(screen, station);
    return station;
}

}  // namespace scene
