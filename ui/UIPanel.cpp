/*
 * Works out a panel's clip window and combines it with the windows of the panels above it.
 * LocalClipRect is the common source: WorldClipRect gathers the windows into one world box, while
 * IsVisible takes a point into the space of each clipping panel in turn. MoveBy changes position
 * and clipOffset together, which keeps the window in place.
 */
#include "ui/UIPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/UIRoot.h"

namespace ui {

float UIPanel::width() const {
    if (clipping) return clipSize.x;
    UIRoot* root = UIRoot::Find(*gameObject());
    return root ? root->VirtualSize().x : 1280.0f;
}

float UIPanel::height() const {
    if (clipping) return clipSize.y;
    UIRoot* root = UIRoot::Find(*gameObject());
    return root ? root->VirtualSize().y : 720.0f;
}

std::optional<engine::Rect> UIPanel::LocalClipRect() const {
    if (!clipping) return std::nullopt;
    engine::Vec2 c = clipCenter + clipOffset;
    return engine::Rect{c.x - clipSize.x / 2, c.y - clipSize.y / 2, clipSize.x, clipSize.y};
}

std::optional<engine::Rect> UIPanel::WorldClipRect() const {
    std::optional<engine::Rect> result;
    for (const engine::GameObject* object = gameObject(); object; object = object->parent()) {
        const UIPanel* panel = object->GetComponent<UIPanel>();
        if (!panel) continue;
        std::optional<engine::Rect> local = panel->LocalClipRect();
        if (!local) continue;
        engine::Mat4 m = object->transform().LocalToWorldMatrix();
        engine::Vec3 a = m.MultiplyPoint({local->xMin(), local->yMin(), 0});
        engine::Vec3 b = m.MultiplyPoint({local->xMax(), local->yMax(), 0});
        // A negative scale swaps the corners, so min and max put them back in order.
        engine::Rect world = engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y),
                                                  std::max(a.x, b.x), std::max(a.y, b.y));
        // The first clipping panel sets the box; those further up can only shrink it.
        result = result ? result->Intersect(world) : world;
    }
    return result;
}

bool UIPanel::IsVisible(engine::Vec3 world) const {
    for (const engine::GameObject* object = gameObject(); object; object = object->parent()) {
        const UIPanel* panel = object->GetComponent<UIPanel>();
        if (!panel) continue;
        std::optional<engine::Rect> local = panel->LocalClipRect();
        if (!local) continue;
        engine::Vec3 p = object->transform().InverseTransformPoint(world);
        if (!local->Contains({p.x, p.y})) return false;
    }
    return true;
}

void UIPanel::MoveBy(engine::Vec3 delta) {
    transform().localPosition += delta;
    // The delta is in the parent's space; the clip offset is in the panel's own space.
    engine::Vec3 s = transform().localScale;
    // Undoing the rotation and then the scale turns the delta into panel units: at scale 2,
    // unrotated, a delta of 10 lowers clipOffset by 5. An axis with scale 0 leaves the offset
    // alone instead of dividing by zero.
    engine::Vec3 own = transform().localRotation.Inverse().Rotate(delta);
    clipOffset = clipOffset - engine::Vec2{s.x != 0 ? own.x / s.x : 0, s.y != 0 ? own.y / s.y : 0};
}

}  // namespace ui
