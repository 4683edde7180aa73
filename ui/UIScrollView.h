// A draggable, clipped area: sits on the object of a clipping UIPanel and moves that panel (and
// so its content) when the player drags, keeping the clip window where it is (UIPanel::MoveBy).
//
// Dragging moves the content along `movement` (Horizontal: x only; Vertical: y only;
// Unrestricted: both; Custom: scaled by `customMovement`). On release the content keeps some of
// its speed (Momentum), slowing down quickly, and then, with MomentumAndSpring or
// restrictWithinPanel, springs back so that it does not leave empty space inside the window
// (a content smaller than the window lines up with its left or top edge). With DragEffect None
// and restrictWithinPanel the content is clamped at once instead.
//
// The content is the widgets under the panel (active ones), measured in the panel's space.
// Without a panel on its object the scroll view does nothing.
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Rect.h"
#include "ui/UIWidget.h"

namespace ui {

class UIPanel;

class UIScrollView : public engine::Component {
  public:
    enum class Movement { Horizontal, Vertical, Unrestricted, Custom };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    engine::Vec2 customMovement{1, 0};
    bool restrictWithinPanel = true;
    // How much of the release speed is kept (0: none; 1: all of it).
    float momentumAmount = 0.6f;
    // Strength of the spring back into the window.
    float springStrength = 13;

    UIPanel* panel() const;
    bool isDragging() const { return pressed; }

    // The content's bounds in the panel's space (none when there is no active widget).
    std::optional<engine::Rect> ContentBounds() const;
    // The move (in the panel's parent space) that puts the content back within the window.
    engine::Vec3 ConstrainOffset() const;
    // Brings the content back within the window, at once or with the spring; false when it was
    // already inside.
    bool RestrictWithinBounds(bool instant);

    // Driven by the event system (UIDragScrollView forwards the presses on items).
    void Press(bool isPressed);
    // A drag of `screenDelta` pixels.
    void Drag(engine::Vec2 screenDelta);
    // Moves the content by `delta` in the panel's parent space, along the allowed axes.
    void MoveRelative(engine::Vec3 delta);

  protected:
    void LateUpdate() override;

  private:
    engine::Vec3 Filter(engine::Vec3 delta) const;
    engine::Vec3 ScreenToParentDelta(engine::Vec2 screenDelta) const;

    bool pressed = false;
    engine::Vec3 velocity{};  // parent units per second, while coasting after a release
    bool coasting = false;
};

}  // namespace ui
