/*
 * Turns a widget's size, pivot, tint and panel into one textured or plain quad for the draw list.
 * Draw gathers these through the other methods, after early exits for widgets with nothing to
 * show. The panel is looked up through the parents on each call, so nothing here needs refreshing
 * when a widget moves to another panel.
 */
#include "ui/UIWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "ui/UIPanel.h"

namespace ui {

engine::Rect UIWidget::LocalRect() const {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // A width of 100 with pivot.x 0.5 spans -50 to 50, so the object's origin falls on the pivot.
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void UIWidget::WorldCorners(engine::Vec3 out[4]) const {
    engine::Rect r = LocalRect();
    engine::Mat4 m = transform().LocalToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

engine::Color UIWidget::FinalColor() const {
    engine::Color c = color;
    c.a *= FinalAlpha();
    return c;
}

void UIWidget::MakePixelPerfect() {
    std::optional<engine::Vec2> size = NativeSize();
    if (!size) return;
    width = static_cast<int>(std::lround(size->x));
    height = static_cast<int>(std::lround(size->y));
}

UIPanel* UIWidget::Panel() const {
    return gameObject()->GetComponentInParent<UIPanel>();
}

int UIWidget::PanelDepth() const {
    UIPanel* panel = Panel();
    return panel ? panel->depth : 0;
}

}  // namespace ui

namespace ui {

float UIWidget::DrawDepth() const {
    // Panel depth 2 and widget depth 5 give 20005. Widget depths must stay well under the step, or
    // they mix with those of neighbouring panels.
    return static_cast<float>(PanelDepth()) * kPanelDepthStep + static_cast<float>(depth);
}

void UIWidget::Draw(engine::DrawList& list, const engine::Camera& /*camera*/) {
    engine::TexturePtr texture = MainTexture();
    // A destroyed texture draws nothing, even for a plain colour widget; a missing one is accepted
    // only for plain colour.
    if (texture ? texture->IsDestroyed() : !IsPlainColour()) return;
    if (width <= 0 || height <= 0) return;
    engine::Color tint = FinalColor();
    if (tint.a <= 0) return;
    engine::QuadDraw quad;
    quad.texture = std::move(texture);
    quad.world = transform().LocalToWorldMatrix();
    quad.local = LocalRect();
    quad.uv = UvRect();
    quad.tint = tint;
    quad.depth = DrawDepth();
    quad.backdrop = IsBackdrop();
    if (UIPanel* panel = Panel()) {
        quad.clip = panel->WorldClipRect();
        // No clip value means unclipped, while an empty rectangle hides the whole quad.
        if (quad.clip && (quad.clip->width <= 0 || quad.clip->height <= 0)) return;
    }
    list.Add(std::move(quad));
}

}  // namespace ui
