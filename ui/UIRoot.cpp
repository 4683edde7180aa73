#include "ui/UIRoot.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace ui {

float UIRoot::PixelSizeAdjustment() const {
    float h = std::max(screenSize.y, 1.0f);
    return static_cast<float>(std::max(manualHeight, 1)) / h;
}

engine::Vec2 UIRoot::VirtualSize() const {
    float adjust = PixelSizeAdjustment();
    return {screenSize.x * adjust, screenSize.y * adjust};
}

engine::Vec3 UIRoot::ScreenToWorld(engine::Vec2 screen) const {
    float half = std::max(screenSize.y, 1.0f) / 2;
    return {(screen.x - screenSize.x / 2) / half, (screen.y - screenSize.y / 2) / half, 0};
}

engine::Vec2 UIRoot::WorldToScreen(engine::Vec3 world) const {
    float half = std::max(screenSize.y, 1.0f) / 2;
    return {world.x * half + screenSize.x / 2, world.y * half + screenSize.y / 2};
}

engine::Vec2 UIRoot::ScreenToUI(engine::Vec2 screen) const {
    engine::Vec3 local = transform().InverseTransformPoint(ScreenToWorld(screen));
    return {local.x, local.y};
}

engine::Vec2 UIRoot::UIToScreen(engine::Vec2 ui) const {
    return WorldToScreen(transform().TransformPoint({ui.x, ui.y, 0}));
}

void UIRoot::UpdateScale() {
    float s = 2.0f / static_cast<float>(std::max(manualHeight, 1));
    transform().localScale = {s, s, s};
}

UIRoot* UIRoot::Find(const engine::GameObject& object) {
    return object.GetComponentInParent<UIRoot>();
}

void UIRoot::Awake() { UpdateScale(); }

void UIRoot::Update() { UpdateScale(); }

}  // namespace ui
