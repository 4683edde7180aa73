// Routes presses to the widgets: put it on the UI camera's object. Each frame it reads the
// engine's input (the touches when there are any, the pointer otherwise) and, for every finger
// that goes down, finds the object under it: among the live box colliders on the layers of
// `eventMask` whose box contains the point (and whose panels do not clip it away), the one with
// the highest draw depth wins (panel depth, then widget depth; equal depths: the later object,
// which is drawn on top). Only that object hears of the press (see UIEventHandler): a disabled
// collider is not there at all, a disabled button still catches the press and does nothing.
//
// Fingers are independent: several buttons can be pressed at once by different fingers, up to
// engine::kMaxTouches presses (a press by one more finger is not taken), so a frame's work stays
// bounded. A canceled touch or a canceled pointer up (the window lost focus) drops its press
// without a click, as does a finger that vanishes from the input. The screen-to-world mapping is
// the camera's on this object, else the UI root's.
//
// The Press/Move/Release entry points do the same work for a caller that has its own input.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace ui {

class UIEventSystem : public engine::Component {
  public:
    int eventMask = ~0;
    float mouseDragThreshold = 8;   // pixels a mouse moves before a press turns into a drag
    float touchDragThreshold = 24;  // the same for a finger

    static constexpr int kMouseFinger = -1;

    // The object a press at this screen point lands on (none: nothing there).
    engine::GameObject* HitTest(engine::Vec2 screen) const;

    void Press(int fingerId, engine::Vec2 screen);
    void Move(int fingerId, engine::Vec2 screen);
    void Release(int fingerId, engine::Vec2 screen);
    // Drops every press without clicks (the object of each gets OnPress(false)).
    void CancelAll();

    // The object pressed by a finger (none when it is up or pressed nothing).
    engine::GameObject* Pressed(int fingerId) const;

    // The event system running the current event (none outside them) and the finger it is for.
    static UIEventSystem* current;
    static int currentFinger;

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    struct FingerPress {
        engine::Ref<engine::GameObject> target;
        engine::Vec2 start;
        engine::Vec2 last;
        bool dragging = false;
    };
    engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
    template <class Fn>
    void Send(engine::GameObject* target, int fingerId, Fn&& fn);
    void ReadInput();
    void Drop(int fingerId);  // OnPress(false), no click

    std::map<int, FingerPress> presses;
};

}  // namespace ui
