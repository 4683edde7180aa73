// A picture widget that shows a texture it is given (a captured picture, a downloaded banner, a
// picture from the library), or the part of it given by `uvRect`. No texture, or a destroyed one,
// shows nothing. MakePixelPerfect sizes the widget to the texture (to its uvRect part).
#pragma once

#include <string>

#include "ui/UIWidget.h"

namespace ui {

class UITexture : public UIWidget {
  public:
    engine::TexturePtr mainTexture;
    engine::Rect uvRect{0, 0, 1, 1};

    // Shows the library's picture of this name.
    void SetPicture(const std::string& name);

    engine::TexturePtr MainTexture() const override;
    engine::Rect UvRect() const override { return uvRect; }
    std::optional<engine::Vec2> NativeSize() const override;
};

}  // namespace ui
