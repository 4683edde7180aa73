// A picture widget that shows one of the game's pictures by name (PictureLibrary::Default():
// "button_play", "breakfast/fruit/3"). Changing `spriteName` changes the picture at the next draw;
// an empty name shows nothing, an unknown one the placeholder (and one log line).
// MakePixelPerfect sizes the widget to the picture.
#pragma once

#include <string>

#include "ui/UIWidget.h"

namespace ui {

class UISprite : public UIWidget {
  public:
    std::string spriteName;

    engine::TexturePtr MainTexture() const override;
    std::optional<engine::Vec2> NativeSize() const override;
};

}  // namespace ui
