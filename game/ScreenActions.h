// The small actions every screen shares: showing and hiding scene objects, arming a step's
// button (its box collider on, its pulse playing), and the null-safe ways to reach the sound
// manager, the service hub, the navigation controller and the link opener (links out of the game
// and the grown-ups' actions go through the hub's grown-ups' gate). A missing object, hub,
// controller or opener makes the action do nothing: screens rely on no result.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/system/Application.h"
#include "game/GameNavigationController.h"
#include "game/SoundManager.h"
#include "services/NorqUtilities.h"
#include "ui/TweenScale.h"

namespace game {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
inline void Show(const engine::Ref<engine::GameObject>& object) {
    SetShown(object, true);
}
inline void Hide(const engine::Ref<engine::GameObject>& object) {
    SetShown(object, false);
}

// Turns on the button's box collider (it receives taps from now on) and starts its scale tween
// forward (the pulse that invites the tap).
inline void Arm(const engine::Ref<engine::GameObject>& button) {
    if (!button) return;
    if (auto* box = button->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    if (auto* pulse = button->GetComponent<ui::TweenScale>()) pulse->PlayForward();
}

inline SoundManager* Sounds() {
    return SoundManager::Instance();
}
inline void PlayClick() {
    if (SoundManager* sound = Sounds()) sound->PlayButtonClickSound();
}

inline services::NorqUtilities* Hub() {
    return services::NorqUtilities::Instance();
}
inline void HideCrossPromo() {
    if (auto* hub = Hub()) hub->HideCrossPromo();
}
inline void ShowCrossPromo() {
    if (auto* hub = Hub()) hub->ShowCrossPromo();
}
// A rate-controlled interstitial with no completion action.
inline void ShowRateControlledInterstitial() {
    if (auto* hub = Hub()) hub->ShowInterstitialAd(true, nullptr);
}

inline void Push(GameState state) {
    if (auto* controller = GameNavigationController::Instance()) controller->PushPanel(state);
}

// A grown-up's action (taking a picture out, removing one): through the hub's grown-ups' gate
// when it is on. Without a hub the gate cannot be shown, so with the gate on nothing runs.
inline void ThroughGate(std::function<void()> action) {
    if (auto* hub = Hub()) {
        hub->ThroughParentalGate(std::move(action));
        return;
    }
    if (services::HubSettings::Current().parentalGate) {
        engine::Log::Warning("game: the grown-ups' gate is on, but there is no hub to show it");
        return;
    }
    action();
}

// A link out of the game: through the hub's grown-ups' gate when it is on. Without a hub the gate
// cannot be shown, so with the gate on such a link opens nothing.
inline void OpenLink(const std::string& url) {
    if (auto* hub = Hub()) {
        hub->OpenLinkOut(url);
        return;
    }
    if (services::HubSettings::Current().parentalGate) {
        engine::Log::Warning("game: the grown-ups' gate is on, but there is no hub to show it; " +
                             url + " is not opened");
        return;
    }
    if (engine::Application* app = engine::CurrentServices().application) app->OpenURL(url);
}

}  // namespace game
