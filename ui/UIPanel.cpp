#include "ui/UIPanel.h"

#include <algorithm>

#include "engine/GameObject.h"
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

std::optional<UIRectArea> UIPanel::LocalClipRect() const {
    if (!clipping) return std::nullopt;
    engine::Vec2 c = clipCenter + clipOffset;
    engine::Vec2 half = clipSize * 0.5f;
    return UIRectArea{c - half, c + half};
}

std::optional<UIRectArea> UIPanel::ScreenClipRect() const {
    std::optional<UIRectArea> result;
    UIRoot* root = UIRoot::Find(*gameObject());
    for (const engine::GameObject* object = gameObject(); object; object = object->parent()) {
        const UIPanel* panel = object->GetComponent<UIPanel>();
        if (!panel) continue;
        std::optional<UIRectArea> local = panel->LocalClipRect();
        if (!local) continue;
        engine::Mat4 m = object->transform().LocalToWorldMatrix();
        engine::Vec3 a = m.MultiplyPoint({local->min.x, local->min.y, 0});
        engine::Vec3 b = m.MultiplyPoint({local->max.x, local->max.y, 0});
        engine::Vec2 sa = root ? root->WorldToScreen(a) : engine::Vec2{a.x, a.y};
        engine::Vec2 sb = root ? root->WorldToScreen(b) : engine::Vec2{b.x, b.y};
        UIRectArea screen{{std::min(sa.x, sb.x), std::min(sa.y, sb.y)},
                          {std::max(sa.x, sb.x), std::max(sa.y, sb.y)}};
        if (!result) {
            result = screen;
        } else {
            result->min = {std::max(result->min.x, screen.min.x), std::max(result->min.y, screen.min.y)};
            result->max = {std::min(result->max.x, screen.max.x), std::min(result->max.y, screen.max.y)};
            if (result->max.x < result->min.x) result->max.x = result->min.x;
            if (result->max.y < result->min.y) result->max.y = result->min.y;
        }
    }
    return result;
}

bool UIPanel::IsVisible(engine::Vec3 world) const {
    for (const engine::GameObject* object = gameObject(); object; object = object->parent()) {
        const UIPanel* panel = object->GetComponent<UIPanel>();
        if (!panel) continue;
        std::optional<UIRectArea> local = panel->LocalClipRect();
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
    engine::Vec3 own = transform().localRotation.Inverse().Rotate(delta);
    clipOffset = clipOffset - engine::Vec2{s.x != 0 ? own.x / s.x : 0, s.y != 0 ? own.y / s.y : 0};
}

}  // namespace ui
