/*
 * Toggles the log panel by moving it instead of deactivating it, with the flag recording which way
 * the next press goes.
 */
#include "services/NorqLogScrollViewScript.h"

#include "engine/base/Log.h"

namespace services {

void NorqLogScrollViewScript::Button_ShowHideLogClicked() {
    engine::GameObject* panel = scrollview.Get();
    if (!panel) {
        engine::Log::Warning("services: NorqLogScrollViewScript has no scroll view panel set");
        return;
    }
    if (visible) {
        // Overwrites the whole local position, so an offset set elsewhere is lost.
        panel->transform().localPosition = {1000, 0, 0};
        visible = false;
    } else {
        panel->transform().localPosition = {0, 0, 0};
        visible = true;
    }
}

}  // namespace services
