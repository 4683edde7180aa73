/*
 * Clears the cross promotion, silences the loop left by the previous station, then asks for an
 * interstitial.
 */
#include "game/CookingBacon_Breakfast.h"

#include "game/ScreenActions.h"

namespace game {

void CookingBacon_Breakfast::Start() {
    HideCrossPromo();
    if (SoundManager* sound = Sounds()) sound->StopInGameLoop();
    ShowRateControlledInterstitial();
}

}  // namespace game
