/*
 * Takes the cross promotion off screen when the egg station starts.
 */
#include "game/CookingEgg_Breakfast.h"

#include "game/ScreenActions.h"

namespace game {

void CookingEgg_Breakfast::Start() {
    HideCrossPromo();
}

}  // namespace game
