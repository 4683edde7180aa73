// A rectangle of plain colour (the widget's `color`, alpha included): a veil that dims the screen
// under a pop-up, a backdrop. It is drawn as a plain fill, far cheaper on the software path than
// a stretched picture of the same size.
//
// With `backdrop` set, the fill is a veil over a screen that stands still under a pop-up (its
// game time stopped): the renderer keeps the dimmed screen, the veil included, as one picture
// and shows it again, instead of drawing everything under the veil, for as long as nothing up to
// the veil changes (engine/render/Renderer.h).
#pragma once

#include "ui/UIWidget.h"

namespace ui {

class UIFill : public UIWidget {
  public:
    bool backdrop = false;

    bool IsPlainColour() const override { return true; }
    bool IsBackdrop() const override { return backdrop; }
};

}  // namespace ui
