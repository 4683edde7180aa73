#include "services/NorqCrossPromoBannerCanvasScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/NorqUtilities.h"

namespace services {

void NorqCrossPromoBannerCanvasScript::Awake() {
    engine::GameObject* self = gameObject();
    self->SetSurviveSceneChanges(true);
    // Count every live canvas script, inactive ones included: the hub may hide the first one.
    size_t count = 0;
    for (engine::GameObject* object : self->scene().AllObjects())
        if (!object->IsDestroyPending())
            count += object->GetComponents<NorqCrossPromoBannerCanvasScript>().size();
    if (count > 1) self->scene().Destroy(self);
}

void NorqCrossPromoBannerCanvasScript::BannerClicked() {
    if (NorqUtilities* hub = gameObject()->GetComponentInParent<NorqUtilities>())
        hub->ItemClicked();
}

}  // namespace services
