/*
 * Scales the game screen uniformly to fit the window, centres it, and maps window points back
 * through that same rectangle.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace engine {

Rect Letterbox::Placement() const {
    if (gameWidth <= 0 || gameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    float scale = std::min(static_cast<float>(windowWidth) / gameWidth,
                           static_cast<float>(windowHeight) / gameHeight);
    float w = gameWidth * scale, h = gameHeight * scale;
    // A 1280x720 game in a 1000x1000 window gets scale 0.78125, so 1000x562.5 with bars of 218.75
    // above and below.
    return {(windowWidth - w) * 0.5f, (windowHeight - h) * 0.5f, w, h};
}

Vec2 Letterbox::WindowToGame(Vec2 windowPixel) const {
    Rect place = Placement();
    if (place.width <= 0 || place.height <= 0) return {};
    float gx = (windowPixel.x - place.x) / place.width * gameWidth;
    float gyFromTop = (windowPixel.y - place.y) / place.height * gameHeight;
    return {gx, gameHeight - gyFromTop};
}

}  // namespace engine
