// Fitting the game screen into a window: the largest centred rectangle of the game's aspect
// ratio, and the mapping of window pixels (origin top-left, y down, as the window system gives
// them) to game-screen pixels (origin bottom-left, y up). Points on the black bars map outside
// 0..width / 0..height; callers decide what to do with them.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"

namespace engine {

struct Letterbox {
    int gameWidth = 1280, gameHeight = 720;
    int windowWidth = 1280, windowHeight = 720;

    // Where the game screen lands in the window, in window pixels (x, y = top-left corner).
    Rect Placement() const;
    Vec2 WindowToGame(Vec2 windowPixel) const;
};

}  // namespace engine
