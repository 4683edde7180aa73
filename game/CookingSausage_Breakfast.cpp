/*
 * Removes the cross promotion and stops the loop still sounding from the previous station.
 */
#include "game/CookingSausage_Breakfast.h"

#include "game/ScreenActions.h"

namespace game {

void CookingSausage_Breakfast::Start() {
    HideCrossPromo();
    if (SoundManager* sound = Sounds()) sound->StopInGameLoop();
}

}  // namespace game
