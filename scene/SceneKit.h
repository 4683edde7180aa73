// The building blocks the screen builders share: pictures, touch buttons, pulses, press bounces
// and clone-safe button bindings, in the UI's units (one unit is one pixel of the 1280x720
// screen; the origin is the screen's centre).
//
// Every button gets a box collider of at least kMinTouchSize units a side (about 9 mm on a
// 6-inch phone), whatever the size of its picture. Bindings go through a component of the same
// template tree (UIHandlerList member handlers), so a panel copy's buttons call the copy.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "services/NorqAdBands.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

namespace scene {

constexpr float kMinTouchSize = 96;

// The part of the screen the ads leave to the game (services/NorqAdBands.h): every ad keeps to
// a band along the top or the bottom edge. Whatever a child touches or watches lies between these
// lines at every moment (a pulse at its largest, a slide at either end), whichever ad is up.
constexpr float kPlayAreaTop = services::NorqAdBands::kTopBandBottom;
constexpr float kPlayAreaBottom = services::NorqAdBands::kBottomBandTop;

// A picture widget showing the library's picture; pixel-perfect unless a size is given.
engine::GameObject* AddSprite(engine::GameObject* parent, const std::string& name,
                              const std::string& picture, engine::Vec3 at, int depth,
                              engine::Vec2 size = {0, 0});
// A texture widget (for pictures that code changes, such as the chosen item).
engine::GameObject* AddPicture(engine::GameObject* parent, const std::string& name,
                               const std::string& picture, engine::Vec3 at, int depth,
                               engine::Vec2 size = {0, 0});
// A sprite with a box collider and a button.
engine::GameObject* AddButton(engine::GameObject* parent, const std::string& name,
                              const std::string& picture, engine::Vec3 at, int depth,
                              engine::Vec2 size = {0, 0});
// An empty object at `at`.
engine::GameObject* AddGroup(engine::GameObject* parent, const std::string& name,
                             engine::Vec3 at = {0, 0, 0});
// The place of a point of a paged grid in the space its scroll view's arrows compare in: its
// world position passed through the camera's transform.
engine::Vec3 ArrowSpace(engine::GameObject* grid, engine::Transform* camera, engine::Vec3 local);

// The pulse that invites a tap: a ping-pong scale tween between 1 and `grow`; playing only when
// `playing` (an unarmed button waits for Arm).
ui::TweenScale* AddPulse(engine::GameObject* object, bool playing, float grow = 1.12f);
// A short press bounce (played by the button bar's runScaleTween).
ui::TweenScale* AddBounce(engine::GameObject* object);
// The praise sparkle's template (game::Praise copies it): an inactive group of twinkles that pop
// up turning, fade, and remove themselves within a second, drawn above the screen's pictures.
engine::GameObject* AddSparkle(engine::GameObject* parent);
// A picture a child may touch that has nothing to do (the pan, the bread in the toaster, the lit
// fire switch): a catcher of its size answers a tap with a wiggle of `amplitude` degrees and the
// not-now sound (game::NotNowAnswer); buttons drawn above it still take their taps.
void AnswerTouchesNotNow(engine::GameObject* picture, float amplitude = 14);
// Turns the object's box collider off (an unarmed step button).
void DisableTouch(engine::GameObject* object);

template <class T>
void OnClick(engine::GameObject* button, T* target, void (T::*method)()) {
    button->GetComponent<ui::UIButton>()->onClick.Add(target, method);
}
template <class T>
void OnClick(engine::GameObject* button, T* target, std::function<void(T&)> call) {
    button->GetComponent<ui::UIButton>()->onClick.Add(target, std::move(call));
}

// The descendant of `root` with this name (depth first, inactive ones included); none if absent.
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name);

}  // namespace scene

namespace scene {
// A screen template: an inactive object (the navigation controller copies it for each showing)
// with a full-screen UI panel and a full-screen background picture.
engine::GameObject* AddScreenTemplate(engine::GameObject* parent, const std::string& name,
                                      const std::string& background);
}  // namespace scene

namespace scene {
// `picture` when the build has it, else `fallback` (for pictures still being drawn).
std::string PictureOr(const std::string& picture, const std::string& fallback);
}  // namespace scene
