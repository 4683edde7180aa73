// A rectangle of plain colour (the widget's `color`, alpha included): a veil that dims the screen
// under a pop-up, a backdrop. It is drawn as a plain fill, far cheaper on the software path than
// a stretched picture of the same size.
#pragma once

#include "ui/UIWidget.h"

namespace ui {

class UIFill : public UIWidget {
  public:
    bool IsPlainColour() const override { return true; }
};

}  // namespace ui
