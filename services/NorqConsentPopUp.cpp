/*
 * Keeps the list of routers this object itself switched off, so a router that was already disabled
 * stays disabled after the pop-up closes.
 */
#include "services/NorqConsentPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "ui/UIEventSystem.h"

namespace services {

void NorqConsentPopUp::OnEnable() {
    for (ui::UIEventSystem* router : gameObject()->scene().FindObjectsOfType<ui::UIEventSystem>()) {
        if (router->eventMask == ownEventMask || !router->enabled()) continue;
        router->SetEnabled(false);
        silenced.emplace_back(router);
    }
}

void NorqConsentPopUp::OnDisable() {
    for (const auto& router : silenced)
        if (router) router->SetEnabled(true);
    silenced.clear();
}

}  // namespace services
