/*
 * Fills the shared state and keeps one tagged object alive across scene changes. Creation loads
 * the four catalogs, then a count of tagged objects decides whether this one stays; destruction
 * uses the same tag to tell a discarded duplicate from the real shutdown. Pausing goes through the
 * engine's time scale, so code that runs on unscaled time is not stopped by it.
 */
#include "game/GameManager.h"

#include <string>

#include "catalog/DataProvider.h"
#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"

namespace game {

namespace {
constexpr const char* kFirstSessionPlayedKey = "FirstSessionPlayed";
}

void GameManager::GetData() {
    breakfast_fruitsList = catalog::DataProvider::GetBreakfast_FruitsData();
    breakfast_extrasList = catalog::DataProvider::GetBreakfast_ExtrasData();
    breakfast_breadsList = catalog::DataProvider::GetBreakfast_BreadsData();
    breakfast_drinksList = catalog::DataProvider::GetBreakfast_DrinksData();
}

void GameManager::PauseGame() {
    isPaused = true;
    engine().time().SetTimeScale(0);
}

void GameManager::UnPauseGame() {
    isPaused = false;
    engine().time().SetTimeScale(1);
}

bool GameManager::firstSessionPlayed() const {
    engine::Preferences* store = engine().services().preferences;
    // Without a preference store the answer is false, the same as for a missing entry.
    return store && store->GetInt(kFirstSessionPlayedKey, 0) != 0;
}

void GameManager::SetFirstSessionPlayed(bool value) {
    if (engine::Preferences* store = engine().services().preferences)
        store->SetInt(kFirstSessionPlayedKey, value ? 1 : 0);
}

void GameManager::Awake() {
    GetData();
    engine::GameObject* self = gameObject();
    // The count includes this object, so 1 means it is alone.
    if (self->scene().FindGameObjectsWithTag(std::string(kTag)).size() < 2)
        self->SetSurviveSceneChanges(true);
    else
        self->scene().Destroy(self);
    // Written through Instance() and not this, because this object may be a duplicate already
    // marked for destruction.
    if (GameManager* instance = Instance()) instance->isSoundPaused = false;
}

void GameManager::OnDestroy() {
    // The object being destroyed is still listed while its hook runs: count the others.
    for (engine::GameObject* object :
         gameObject()->scene().FindGameObjectsWithTag(std::string(kTag)))
        if (object != gameObject() && !object->IsDestroyPending()) return;
    MarkApplicationIsQuitting();
}

}  // namespace game
