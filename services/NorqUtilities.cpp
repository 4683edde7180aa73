/*
 * Settles which hub is the live one and shows or hides the message popup. Awake claims the
 * instance first and goes on to the start-up only when the claim succeeds.
 */
#include "services/NorqUtilities.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "services/NorqMessagePanel.h"

namespace services {

NorqUtilities* NorqUtilities::Instance() {
    return engine::CurrentInstance<NorqUtilities>::Get();
}

// ---- identity -----------------------------------------------------------------------------

void NorqUtilities::Awake() {
    // A duplicate stops here; otherwise it would run the start-up a second time.
    if (!ClaimInstance()) return;
    StartUp();
}

bool NorqUtilities::ClaimInstance() {
    engine::GameObject* self = gameObject();
    self->SetSurviveSceneChanges(true);
    // The search counts this hub as well, so two means that another exists and this one gives way.
    if (self->scene().FindObjectsOfType<NorqUtilities>().size() >= 2) {
        self->scene().Destroy(self);
        return false;
    }
    // Leaves an instance that is already set untouched.
    if (!Instance()) engine::CurrentInstance<NorqUtilities>::Set(this);
    return true;
}

// ---- message popup ------------------------------------------------------------------------

void NorqUtilities::ShowMessagePopUp(std::string_view p_title, std::string_view p_message) {
    engine::GameObject* popup = norqMessagePanel.Get();
    if (!popup) {
        engine::Log::Warning("services: no message popup is set; message '" + std::string(p_title) +
                             "' is not shown");
        return;
    }
    // Activated before the panel is looked up, so a popup without one still appears, with a
    // warning and its text unchanged.
    popup->SetActive(true);
    if (NorqMessagePanel* panel = popup->GetComponentInChildren<NorqMessagePanel>())
        panel->ShowMessage(p_title, p_message);
    else
        engine::Log::Warning("services: the message popup has no NorqMessagePanel");
}

void NorqUtilities::HideMessagePopUp() {
    if (engine::GameObject* popup = norqMessagePanel.Get()) popup->SetActive(false);
}

}  // namespace services
