#include "ui/UIWidget.h"

#include <cmath>

#include "engine/GameObject.h"
#include "ui/UIPanel.h"

namespace ui {

UIRectArea UIWidget::LocalRect() const {
    float x0 = -pivot.x * static_cast<float>(width);
    float y0 = -pivot.y * static_cast<float>(height);
    return {{x0, y0}, {x0 + static_cast<float>(width), y0 + static_cast<float>(height)}};
}

void UIWidget::WorldCorners(engine::Vec3 out[4]) const {
    UIRectArea r = LocalRect();
    engine::Mat4 m = transform().LocalToWorldMatrix();
    out[0] = m.MultiplyPoint({r.min.x, r.min.y, 0});
    out[1] = m.MultiplyPoint({r.min.x, r.max.y, 0});
    out[2] = m.MultiplyPoint({r.max.x, r.max.y, 0});
    out[3] = m.MultiplyPoint({r.max.x, r.min.y, 0});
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

UIPanel* UIWidget::Panel() const { return gameObject()->GetComponentInParent<UIPanel>(); }

int UIWidget::PanelDepth() const {
    UIPanel* panel = Panel();
    return panel ? panel->depth : 0;
}

}  // namespace ui
