// Immediate drawing straight onto the game screen in screen pixels (origin bottom-left), for
// overlays that stand for native views (the ad stand-ins' ads and banner) and for tools. What is
// drawn lands on the screen at once, over whatever is there, with alpha blending.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class ScreenPainter {
  public:
    virtual ~ScreenPainter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Fill(Rect screenRect, Color colour) = 0;
    // Stretches the uv part of the texture over the rectangle, tinted.
    virtual void DrawTexture(const TexturePtr& texture, Rect screenRect,
                             Color tint = Color::White(), Rect uv = {0, 0, 1, 1}) = 0;
    // Draws a list whose world units are screen pixels (the list is sorted first).
    virtual void DrawScreenList(DrawList& list) = 0;
};

}  // namespace engine
