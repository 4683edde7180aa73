// Base of the drawn widgets (pictures, textures, labels). A widget is a rectangle of `width` by
// `height` UI units around its object's position, placed by `pivot` (0,0 = the position is the
// bottom-left corner, 0.5,0.5 = the centre, 1,1 = the top-right corner). Widgets under a UI root
// are drawn in order of their panel's depth, then their own `depth`, then creation order: a higher
// depth is drawn on top and takes a press first. Tint and alpha multiply; the drawn alpha also
// takes the alpha of every rect above the widget (see UIRect).
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"
#include "ui/UIRect.h"

namespace ui {

class UIPanel;

class UIWidget : public UIRect {
  public:
    int width = 100;
    int height = 100;
    int depth = 0;
    engine::Color color = engine::Color::White();
    engine::Vec2 pivot{0.5f, 0.5f};

    // The widget's rectangle in its object's local space.
    engine::Rect LocalRect() const;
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
    // The depth of the widget's panel (0 outside any panel).
    int PanelDepth() const;
    // The draw depth handed to the renderer: panel depth * kPanelDepthStep + widget depth.
    float DrawDepth() const;
    static constexpr float kPanelDepthStep = 10000;

    // What the widget shows (none: nothing is drawn) and which part of it.
    virtual engine::TexturePtr MainTexture() const { return nullptr; }
    virtual engine::Rect UvRect() const { return {0, 0, 1, 1}; }
    // A widget without a texture that still draws: its rectangle in its tint (see UIFill).
    virtual bool IsPlainColour() const { return false; }
    // A veil whose quad is a backdrop: the renderer may keep what is drawn up to it (see UIFill).
    virtual bool IsBackdrop() const { return false; }
    // Adds one quad of the widget's rectangle showing MainTexture(), tinted, clipped by its
    // panels; nothing when it has no texture (unless it is a plain colour), is fully transparent
    // or clipped away.
    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

}  // namespace ui
