// Base of everything in the widget tree that has an alpha: widgets and panels. The alpha that is
// drawn is the rect's own alpha times the alpha of the nearest rect on each ancestor object, so
// fading a panel or a parent widget fades everything under it. Rects are drawables: the
// renderer asks each one on an active object to add what it shows to the camera's list.
#pragma once

#include "engine/render/Drawable.h"

namespace ui {

class UIRect : public engine::Drawable {
  public:
    float alpha = 1;

    // Rects that show nothing themselves (panels) add nothing to the list.
    void Draw(engine::DrawList& /*list*/, const engine::Camera& /*camera*/) override {}

    // Own alpha times the alpha of the first rect on every ancestor object, clamped to 0..1.
    float FinalAlpha() const;
};

}  // namespace ui
