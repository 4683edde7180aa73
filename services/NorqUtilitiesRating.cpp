// The hub's rating prompt: a counted request opens the game's store page on every RATERATE-th
// call of a run (the counter is not kept across runs), never once the player is recorded as
// having rated; an unconditional request opens it at once (through the grown-ups' gate when that
// is on).
#include "engine/core/Engine.h"
#include "services/NorqGame.h"
#include "services/NorqUtilities.h"

namespace services {

std::string NorqUtilities::StoreLink(AndroidTarget target, const std::string& bundle) {
    switch (target) {
        case AndroidTarget::GooglePlay:
            return "market://details?id=" + bundle;
        case AndroidTarget::Amazon:
            return "amzn://apps/android?p=" + bundle;
    }
    return "";
}

void NorqUtilities::RateGame(bool p_rateControlled) {
    if (p_rateControlled) {
        ++RATECOUNTER;
        if (RATECOUNTER != RATERATE) return;
        RATECOUNTER = 0;
        if (NorqGame::Instance().rateClicked()) return;
    }
    ShowRateGameDialogue();
}

void NorqUtilities::ShowRateGameDialogue() {
    OpenLinkOut(StoreLink(androidTarget, gameBundle));
}

}  // namespace services
