// The top of a widget tree: maps a virtual resolution onto the screen. The root scales itself so
// that `manualHeight` UI units span the screen's height, which the UI camera sees as 2 world units
// (y from -1 to 1, x from -aspect to aspect, the origin at the screen's centre). With the default
// 720 units on a 1280x720 screen one UI unit is one pixel; on other screens everything scales
// with the height.
//
// Screen points are pixels with the origin at the bottom left. The screen size is the game
// screen's (engine::Screen: the renderer's game size, 1280 x 720 unless a setting says otherwise).
// The mapping assumes the UI camera sits over the root's origin with an orthographic size of 1,
// as MakeCamera sets it up.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ui {

class UIRoot : public engine::Component {
  public:
    int manualHeight = 720;

    // The game screen's size in pixels.
    static engine::Vec2 screenSize();

    // UI units per screen pixel.
    float PixelSizeAdjustment() const;
    // The screen's size in UI units.
    engine::Vec2 VirtualSize() const;

    // Screen pixels <-> world units of the UI camera.
    engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
    engine::Vec2 WorldToScreen(engine::Vec3 world) const;
    // Screen pixels <-> UI units in the root's own space.
    engine::Vec2 ScreenToUI(engine::Vec2 screen) const;
    engine::Vec2 UIToScreen(engine::Vec2 ui) const;

    // Sets the root's scale from `manualHeight` (also done at creation and every frame).
    void UpdateScale();

    // A UI camera for this root: orthographic, size 1, 10 units in front of the root, seeing the
    // layers of `cullingMask`, with the press routing (UIEventSystem) on the same object.
    engine::Camera* MakeCamera(int cullingMask = ~0);

    // The root above `object` (or on it); none outside any UI.
    static UIRoot* Find(const engine::GameObject& object);

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace ui
