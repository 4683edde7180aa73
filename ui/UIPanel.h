// A panel groups the widgets under it: it has a draw depth of its own (all of its widgets are
// drawn above those of lower panels), an alpha inherited by them, and an optional clipping
// rectangle outside which nothing of theirs is drawn or pressed.
//
// The clipping rectangle lies in the panel's own space at `clipCenter + clipOffset`. Scrolling
// moves the panel's object and moves `clipOffset` the other way (MoveBy), so the visible window
// stays where it was laid out while the content slides behind it.
//
// Without clipping the panel covers the screen: its width and height are the root's virtual
// screen size (1280 x 720 by default).
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "ui/UIRect.h"
#include "ui/UIWidget.h"

namespace ui {

class UIPanel : public UIRect {
  public:
    int depth = 0;
    bool clipping = false;
    engine::Vec2 clipCenter{0, 0};
    engine::Vec2 clipSize{300, 200};
    engine::Vec2 clipOffset{0, 0};

    float width() const;
    float height() const;

    // The clip rectangle in the panel's own space (none without clipping).
    std::optional<engine::Rect> LocalClipRect() const;
    // The clip rectangle in world XY, intersected with those of the panels above (none when
    // nothing clips; zero-sized when they do not meet).
    std::optional<engine::Rect> WorldClipRect() const;
    // Whether a world point lies inside this panel's clipping and that of the panels above.
    bool IsVisible(engine::Vec3 world) const;

    // Moves the panel's object by `delta` (parent space) and the clip offset the other way.
    void MoveBy(engine::Vec3 delta);
};

}  // namespace ui
