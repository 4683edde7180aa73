/*
 * Stores booleans as the integers 1 and 0 and fetches the store afresh for each access. The
 * getters and setters go through ReadFlag and WriteFlag, so the handling of a missing store sits
 * in those two.
 */
#include "services/NorqGame.h"

#include "engine/core/Engine.h"
#include "engine/system/Preferences.h"

namespace services {

bool NorqGame::IsGameInitialized = false;

NorqGame& NorqGame::Instance() {
    static NorqGame* instance = nullptr;
    if (!instance) {
        static NorqGame single;
        instance = &single;
        if (!IsGameInitialized) instance->InitializeGame();
    }
    return *instance;
}

void NorqGame::InitializeGame() {
    if (IsGameInitialized) return;
    engine::Preferences* store = Store();
    if (!store || store->HasKey("prefsSet")) return;
    store->SetInt("prefsSet", 1);
    // Reached only when this call wrote "prefsSet"; if the key was already there, the method has
    // returned and the flag is unchanged.
    IsGameInitialized = true;
}

engine::Preferences* NorqGame::Store() {
    return engine::CurrentServices().preferences;
}

bool NorqGame::ReadFlag(const char* key, int whenMissing) {
    engine::Preferences* store = Store();
    if (!store) return whenMissing == 1;
    // A read can therefore write: a missing "rateClicked" is stored as 0, read back as 0 and
    // returned as false.
    if (!store->HasKey(key)) store->SetInt(key, whenMissing);
    return store->GetInt(key) == 1;
}

void NorqGame::WriteFlag(const char* key, bool value) {
    if (engine::Preferences* store = Store()) store->SetInt(key, value ? 1 : 0);
}

bool NorqGame::soundEnabled() const {
    return ReadFlag("soundEnabled", 1);
}
void NorqGame::SetSoundEnabled(bool value) {
    WriteFlag("soundEnabled", value);
}
bool NorqGame::showAds() const {
    return ReadFlag("showAds", 1);
}
void NorqGame::SetShowAds(bool value) {
    WriteFlag("showAds", value);
}
bool NorqGame::rateClicked() const {
    return ReadFlag("rateClicked", 0);
}
void NorqGame::SetRateClicked(bool value) {
    WriteFlag("rateClicked", value);
}

}  // namespace services
