/*
 * Turns a screen value into readable text, which the navigation log lines use.
 */
#include "game/GameState.h"

namespace game {

std::string GameStateName(GameState state) {
    // A new enumerator needs its own case here; without one, a value of 7 would come out as "7".
    switch (state) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::CookingEgg:
            return "CookingEgg";
        case GameState::CookingSausage:
            return "CookingSausage";
        case GameState::CookingBacon:
            return "CookingBacon";
        case GameState::Toster:
            return "Toster";
        case GameState::PlateSelection:
            return "PlateSelection";
        case GameState::Decoration:
            return "Decoration";
    }
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace game
