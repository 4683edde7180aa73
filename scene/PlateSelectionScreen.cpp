// The plate screen's template: six plate designs on the tablecloth in two rows of three, each a
// button named with its plate name ("1" to "6"); a ring (the selection object of the same name)
// shows the chosen one. The plates pulse until one is chosen; then the next button, at the right
// above the bottom band an ad banner may cover, pulses instead. Each choice sparkles. While it
// shows, the decoration screen's drawing is made ready (NextScreenPreparer).
#include "game/PlateSelection_Breakfast.h"
#include "scene/ButtonBar.h"
#include "scene/NextScreenPreparer.h"
#include "scene/SceneKit.h"
#include "scene/Screens.h"

namespace scene {

game::BasePanel* BuildPlateSelection(engine::GameObject* templates) {
    engine::GameObject* screen =
        AddScreenTemplate(templates, "PlateSelection_Breakfast", "plates/background");
    auto* selection = screen->AddComponent<game::PlateSelection_Breakfast>();
    for (int index = 0; index < 6; ++index) {
        const std::string name = std::to_string(index + 1);
        const engine::Vec3 at{-330.0f + 330.0f * static_cast<float>(index % 3),
                              index < 3 ? 105.0f : -140.0f, 0};
        engine::GameObject* ring = AddSprite(screen, name, "plates/selected", at, 1, {240, 240});
        ring->SetActive(false);
        selection->plates.emplace_back(ring);
        engine::GameObject* plate = AddButton(screen, name, "plates/" + name, at, 2, {205, 205});
        AddPulse(plate, true, 1.06f);
        selection->plateButtons.emplace_back(plate);
        engine::Ref<engine::GameObject> item(plate);
        OnClick<game::PlateSelection_Breakfast>(
            plate, selection,
            [item](game::PlateSelection_Breakfast& screen) { screen.PlateBtnClicked(item); });
    }
    engine::GameObject* next =
        AddButton(screen, "nextBtn", "button_next", {560, -190, 0}, 5, {140, 140});
    AddPulse(next, false);
    selection->nextBtn = next;
    selection->sparkle = AddSparkle(screen);
    OnClick(next, selection, &game::PlateSelection_Breakfast::NextBtnClicked);
    AddButtonBar(screen, selection);
    // The decoration screen comes next: its first frame draws from what is ready.
    screen->AddComponent<NextScreenPreparer>()->next = game::GameState::Decoration;
    return selection;
}

}  // namespace scene
