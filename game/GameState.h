// The game's screens. Each value names one panel registered with the navigation controller;
// the numbers are fixed (CookingSausage is 2 and CookingBacon 3, the reverse of the play order).
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class GameState : int32_t {
    MainMenu = 0,
    CookingEgg = 1,
    CookingSausage = 2,
    CookingBacon = 3,
    Toster = 4,
    PlateSelection = 5,
    Decoration = 6,
};

// The value's name ("CookingEgg"); a number outside the list gives its decimal text.
std::string GameStateName(GameState state);

}  // namespace game
