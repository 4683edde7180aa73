// What a component implements to receive the UI's pointer events from the event system
// (UIEventSystem). A component that also derives from this interface gets the events of the
// presses that land on its object. Positions are screen pixels, deltas screen pixels.
//
// Per press: OnPress(true) when a finger goes down on the object; OnDragStart once it has moved
// farther than the drag threshold, then OnDrag for each move, OnDragEnd at release; OnPress(false)
// at release; OnClick when the finger goes up over the same object without having dragged.
#pragma once

#include "engine/base/Math.h"

namespace ui {

class UIEventHandler {
  public:
    virtual ~UIEventHandler() = default;
    virtual void OnPress(bool /*pressed*/) {}
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(engine::Vec2 /*delta*/) {}
    virtual void OnDragEnd() {}
};

}  // namespace ui
