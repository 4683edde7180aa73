/*
 * Turns drags into panel moves and brings the content back when it leaves the clip window. Press
 * opens and closes a drag, Drag moves the panel and keeps a smoothed velocity, and LateUpdate
 * spends that velocity after the release. ConstrainOffset measures the way back, which
 * RestrictWithinBounds applies at once or hands to SpringPanel. A new press ends both coasting and
 * spring, so the two do not pull against the finger.
 */
#include "ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/SpringPanel.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"

namespace ui {

namespace {
constexpr float kSettled = 0.001f;  // moves shorter than this count as none
constexpr float kStopSpeed = 5.0f;  // coasting ends below this speed (parent units per second)
constexpr float kSlowDown = 8.0f;   // coasting speed falls by e^(-kSlowDown * seconds)
}  // namespace

UIPanel* UIScrollView::panel() const {
    return gameObject()->GetComponent<UIPanel>();
}

std::optional<engine::Rect> UIScrollView::ContentBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    engine::Mat4 toPanel = transform().WorldToLocalMatrix();
    for (UIWidget* widget : gameObject()->GetComponentsInChildren<UIWidget>()) {
        if (!widget->enabled()) continue;
        engine::Vec3 corners[4];
        widget->WorldCorners(corners);
        for (engine::Vec3 corner : corners) {
            engine::Vec3 p = toPanel.MultiplyPoint(corner);
            // The first corner seeds all four limits; starting from zeros would draw the panel's
            // origin into the bounds.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    if (!any) return std::nullopt;
    return engine::Rect::MinMax(x0, y0, x1, y1);
}

engine::Vec3 UIScrollView::ConstrainOffset() const {
    UIPanel* p = panel();
    if (!p) return {};
    std::optional<engine::Rect> window = p->LocalClipRect();
    std::optional<engine::Rect> content = ContentBounds();
    if (!window || !content) return {};

    // How far the window has to move over the content, in the panel's own space.
    auto axis = [](float wMin, float wMax, float cMin, float cMax, bool alignMax) {
        // Content that fits is lined up with one edge: the left for x, the top for y, as y points
        // up. Otherwise only a gap is closed: window 0..300 over content 50..450 gives 50, while
        // over content -20..450 it gives 0.
        if (cMax - cMin <= wMax - wMin) return alignMax ? cMax - wMax : cMin - wMin;
        if (wMin < cMin) return cMin - wMin;
        if (wMax > cMax) return cMax - wMax;
        return 0.0f;
    };
    engine::Vec3 shift{};
    // An axis that cannot be dragged gets no correction either.
    bool alongX =
        movement != Movement::Vertical && !(movement == Movement::Custom && customMovement.x == 0);
    bool alongY = movement == Movement::Vertical || movement == Movement::Unrestricted ||
                  (movement == Movement::Custom && customMovement.y != 0);
    if (alongX)
        shift.x = axis(window->xMin(), window->xMax(), content->xMin(), content->xMax(), false);
    if (alongY)
        shift.y = axis(window->yMin(), window->yMax(), content->yMin(), content->yMax(), true);

    // Moving the window by `shift` is moving the panel the other way, in its parent's space.
    engine::Vec3 s = transform().localScale;
    // Scale first, then rotation, the reverse of the steps in MoveBy, which therefore changes
    // clipOffset by exactly `shift`.
    return transform().localRotation.Rotate(-shift.Scaled(s));
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    UIPanel* p = panel();
    if (!p) return false;
    engine::Vec3 offset = ConstrainOffset();
    if (offset.Length() < kSettled) return false;
    if (instant) {
        // A spring still running would go on moving the panel after the jump.
        if (SpringPanel* spring = gameObject()->GetComponent<SpringPanel>())
            spring->SetEnabled(false);
        p->MoveBy(offset);
    } else {
        SpringPanel::Begin(*gameObject(), transform().localPosition + offset, springStrength);
    }
    return true;
}

void UIScrollView::Press(bool isPressed) {
    if (!panel()) return;
    if (isPressed) {
        pressed = true;
        coasting = false;
        velocity = {};
        if (SpringPanel* spring = gameObject()->GetComponent<SpringPanel>())
            spring->SetEnabled(false);
        return;
    }
    // A release without a press before it is ignored.
    if (!pressed) return;
    pressed = false;
    // At the default 0.6 a release speed of 100 coasts on at 60, while 8 becomes 4.8 and does not
    // coast. When coasting starts, the return to the window is left to LateUpdate.
    if (dragEffect != DragEffect::None && velocity.Length() * momentumAmount > kStopSpeed) {
        velocity = velocity * momentumAmount;
        coasting = true;
    } else if (restrictWithinPanel || dragEffect == DragEffect::MomentumAndSpring) {
        RestrictWithinBounds(dragEffect == DragEffect::None);
    }
}

void UIScrollView::Drag(engine::Vec2 screenDelta) {
    UIPanel* p = panel();
    if (!p) return;
    engine::Vec3 delta = Filter(ScreenToParentDelta(screenDelta));
    // Past the edge the content follows the finger at half the speed, so the edge is felt.
    if (restrictWithinPanel && dragEffect != DragEffect::None &&
        ConstrainOffset().Length() >= kSettled)
        delta = delta * 0.5f;
    p->MoveBy(delta);
    if (restrictWithinPanel && dragEffect == DragEffect::None) RestrictWithinBounds(true);

    float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    // Averaging evens out jumpy input: from rest, a steady drag at 400 gives 200, 300, then 350. A
    // frame of zero length is skipped, as it has no speed.
    if (dt > 0) velocity = velocity * 0.5f + (delta / dt) * 0.5f;
}

void UIScrollView::MoveRelative(engine::Vec3 delta) {
    if (UIPanel* p = panel()) p->MoveBy(Filter(delta));
}

void UIScrollView::LateUpdate() {
    if (!coasting || pressed) return;
    UIPanel* p = panel();
    if (!p) return;
    // Unscaled time, so coasting goes on while the game's time is stopped.
    float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    p->MoveBy(velocity * dt);
    // The exponential makes the slowdown independent of the frame rate: after 0.1 seconds about
    // 45% of the speed is left, however many frames that took.
    velocity = velocity * std::exp(-kSlowDown * dt);
    bool outside = ConstrainOffset().Length() >= kSettled;
    // Leaving the bounds ends the coasting at once, so the spring takes over from the edge.
    if (velocity.Length() < kStopSpeed || outside) {
        coasting = false;
        velocity = {};
        if (restrictWithinPanel || dragEffect == DragEffect::MomentumAndSpring)
            RestrictWithinBounds(false);
    }
}

engine::Vec3 UIScrollView::Filter(engine::Vec3 delta) const {
    switch (movement) {
        case Movement::Horizontal:
            return {delta.x, 0, 0};
        case Movement::Vertical:
            return {0, delta.y, 0};
        case Movement::Unrestricted:
            return {delta.x, delta.y, 0};
        case Movement::Custom:
            return {delta.x * customMovement.x, delta.y * customMovement.y, 0};
    }
    return {};
}

engine::Vec3 UIScrollView::ScreenToParentDelta(engine::Vec2 screenDelta) const {
    float screenHeight = std::max(UIRoot::screenSize().y, 1.0f);
    // The screen height spans 2 world units, so 36 pixels on a 720 pixel screen are 0.1.
    // MultiplyVector then applies the parent's rotation and scale but not its position, since this
    // is a distance.
    engine::Vec3 world{screenDelta.x * 2 / screenHeight, screenDelta.y * 2 / screenHeight, 0};
    engine::Transform* parent = transform().parent();
    return parent ? parent->WorldToLocalMatrix().MultiplyVector(world) : world;
}

}  // namespace ui
