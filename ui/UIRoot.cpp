/*
 * Converts between screen pixels, world units and UI units, and builds the camera this mapping
 * expects. ScreenToWorld and WorldToScreen use just the root's position and the screen size.
 * ScreenToUI and UIToScreen add the root's transform, so they rely on the scale that UpdateScale
 * last wrote.
 */
#include "ui/UIRoot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/UIEventSystem.h"

namespace ui {

engine::Vec2 UIRoot::screenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

float UIRoot::PixelSizeAdjustment() const {
    float h = std::max(screenSize().y, 1.0f);
    // 720 units on a screen 1440 pixels high give 0.5 units per pixel. The lower limits of 1 keep
    // the result above zero and the divisor away from it.
    return static_cast<float>(std::max(manualHeight, 1)) / h;
}

engine::Vec2 UIRoot::VirtualSize() const {
    float adjust = PixelSizeAdjustment();
    engine::Vec2 size = screenSize();
    return {size.x * adjust, size.y * adjust};
}

engine::Vec3 UIRoot::ScreenToWorld(engine::Vec2 screen) const {
    engine::Vec2 size = screenSize();
    // Half the screen height is one world unit. At 1280x720 this is 360, so pixel (1280, 720)
    // lands about 1.78 right of the origin and 1 above it.
    float half = std::max(size.y, 1.0f) / 2;
    engine::Vec3 origin = transform().position();
    return {origin.x + (screen.x - size.x / 2) / half, origin.y + (screen.y - size.y / 2) / half,
            origin.z};
}

engine::Vec2 UIRoot::WorldToScreen(engine::Vec3 world) const {
    engine::Vec2 size = screenSize();
    float half = std::max(size.y, 1.0f) / 2;
    engine::Vec3 origin = transform().position();
    return {(world.x - origin.x) * half + size.x / 2, (world.y - origin.y) * half + size.y / 2};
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

engine::Camera* UIRoot::MakeCamera(int cullingMask) {
    engine::GameObject* object = gameObject()->scene().CreateObject("UICamera");
    // The camera object is created without a parent, so the root's small scale does not shrink the
    // distance of 10, and the camera does not follow a root that is moved later.
    object->transform().localPosition = transform().position() + engine::Vec3{0, 0, -10};
    engine::Camera* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
    camera->cullingMask = cullingMask;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    object->AddComponent<UIEventSystem>()->eventMask = cullingMask;
    return camera;
}

UIRoot* UIRoot::Find(const engine::GameObject& object) {
    return object.GetComponentInParent<UIRoot>();
}

void UIRoot::Awake() {
    UpdateScale();
}

// Picks up a changed manualHeight, and overwrites any other scale set on the root.
void UIRoot::Update() {
    UpdateScale();
}

}  // namespace ui
