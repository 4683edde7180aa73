// The eating screen's parts of the decoration screen: the paint canvas that shows the captured
// plate and takes the bites, and the final button object (home and rate) shown when eating
// starts.
//
// The canvas object sits at the screen's bottom-left corner on its own layer, with a unit quad
// of its own (texture coordinates (0,0) bottom-left to (1,1) top-right) that the finish flow's
// scale, (1024 x width / height, 1024, 1), stretches over exactly the screen pixels it captures:
// one canvas pixel per screen pixel, so a press bites the canvas pixel under the finger. Its
// canvas component starts disabled and transparent (nothing shows before the picture arrives);
// each press stamps a bite-shaped hole in the picture (brush alpha and additive colours off)
// and tells the screen, which plays the eating sound.
//
// Under the canvas, in the screen's own panel, lies the eaten plate: the finish flow gives it the
// chosen plate's picture and place, so the bites show the empty plate where the food was. Over
// it, with the final buttons, the hand that pulses until the first bite and the burst of stars,
// confetti and twinkles of the eaten plate (about three seconds). Home and rate stand still; when
// the burst is over the large again button (a round arrow) shows pulsing over the plate and home
// slides beside it.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Mesh.h"

namespace engine {
class GameObject;
}
namespace decoration {
class ToppingsSceneOne_Breakfast;
}

namespace scene {

constexpr int kEatingCanvasLayer = 8;
// Above everything of the screen's own panel, below the panels over it (the item window, the
// pointer hint, the button bar, the final buttons).
constexpr int kEatingCanvasOrder = 9000;

// The quad for a panel of `panelSize` UI units on a screen of `unitsPerPixel`: under the scale
// above it spans the captured pixels (the panel size in pixels, rounded up) from its origin.
engine::MeshPtr BuildEatingCanvasQuad(engine::Vec2 panelSize, float unitsPerPixel);

// Adds the canvas and the final buttons to the decoration screen's template and sets the
// screen's mpaint, finalBtn, homeBtn, againBtn, biteHint and celebration.
void AddEatingCanvas(engine::GameObject* screenObject,
                     decoration::ToppingsSceneOne_Breakfast* screen);

}  // namespace scene
