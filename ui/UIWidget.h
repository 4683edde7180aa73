// Base of the drawn widgets (pictures, textures, labels). A widget is a rectangle of `width` by
// `height` UI units around its object's position, placed by `pivot` (0,0 = the position is the
// bottom-left corner, 0.5,0.5 = the centre, 1,1 = the top-right corner). Widgets under a UI root
// are drawn in order of their panel's depth, then their own `depth`, then creation order: a higher
// depth is drawn on top and takes a press first. Tint and alpha multiply; the drawn alpha also
// takes the alpha of every rect above the widget (see UIRect).
#pragma once

#include <optional>

#include "engine/Math.h"
#include "ui/UIRect.h"

namespace ui {

class UIPanel;

// An axis-aligned rectangle by its corners.
struct UIRectArea {
    engine::Vec2 min;
    engine::Vec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    engine::Vec2 Center() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

class UIWidget : public UIRect {
public:
    int width = 100;
    int height = 100;
    int depth = 0;
    engine::Color color = engine::Color::White();
    engine::Vec2 pivot{0.5f, 0.5f};

    // The widget's rectangle in its object's local space.
    UIRectArea LocalRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(engine::Vec3 out[4]) const;
    // The tint with the inherited alpha folded in: what is drawn.
    engine::Color FinalColor() const;

    // Size = the size of what the widget shows, in pixels (no change when it shows nothing).
    void MakePixelPerfect();
    // The size in pixels of what the widget shows, when it shows something that has one.
    virtual std::optional<engine::Vec2> NativeSize() const { return std::nullopt; }

    // The nearest panel on this object or above it (none outside any panel).
    UIPanel* Panel() const;
    // The sort key of drawing and presses: panel depth, then widget depth.
    int PanelDepth() const;
};

}  // namespace ui
