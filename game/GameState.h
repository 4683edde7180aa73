// The game's screens. Each value names one panel registered with the navigation controller;
// the numbers are fixed (CookingSausage is 2 and CookingBacon 3, the reverse of the play order).
// A new value takes its name here too: the switch below names every value, and the build fails on
// one it leaves out.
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
    Gallery = 7,
};

// The value's name ("CookingEgg"); a number outside the list gives its decimal text.
inline std::string GameStateName(GameState state) {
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
        case GameState::Gallery:
            return "Gallery";
    }
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace game
