// The hub's grown-ups' gate: what stands between a tap and a link out of the game, or the
// consent question, when the build setting parentalGate is on.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/system/Application.h"
#include "services/NorqParentalGate.h"
#include "services/NorqUtilities.h"

namespace services {

void NorqUtilities::ThroughParentalGate(std::function<void()> p_passed,
                                        std::function<void()> p_turnedAway) {
    if (!buildSettings.parentalGate) {
        if (p_passed) p_passed();
        return;
    }
    NorqParentalGate* gate = parentalGate.Get();
    if (!gate) {
        engine::Log::Warning(
            "services: the grown-ups' gate is on, but the hub has no gate; nothing is opened");
        return;
    }
    gate->Ask(std::move(p_passed), std::move(p_turnedAway));
}

void NorqUtilities::OpenLinkOut(const std::string& p_url) {
    if (p_url.empty()) return;
    ThroughParentalGate([p_url] {
        if (engine::Application* application = engine::CurrentServices().application)
            application->OpenURL(p_url);
    });
}

}  // namespace services
