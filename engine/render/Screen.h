// The size of the game screen in pixels, as the game sees it: the current renderer's game size
// (1280 x 720 unless a setting says otherwise), whatever the window does. Without a renderer:
// the current engine's settings, else 1280 x 720.
#pragma once

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace engine
