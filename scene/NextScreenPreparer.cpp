/*
 * Counts its own updates, then looks once through the navigation controller's panels for the
 * coming state's template.
 */
#include "scene/NextScreenPreparer.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/GameNavigationController.h"

namespace scene {

void NextScreenPreparer::Update() {
    if (prepared || ++framesShown < delayFrames) return;
    // Set before the lookups, so a renderer or controller missing at this moment is not tried
    // again.
    prepared = true;
    engine::Renderer* renderer = engine().services().renderer;
    game::GameNavigationController* navigation = game::GameNavigationController::Instance();
    if (!renderer || !navigation) return;
    for (const engine::Ref<game::BasePanel>& panel : navigation->panels)
        if (panel && panel->state == next) renderer->PrepareDrawing(*panel->gameObject());
}

}  // namespace scene
