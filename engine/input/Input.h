// Per-frame input state, read once at the start of each frame from an input source.
// Pointer button 0: went down this frame, held, went up this frame, and its position in
// game-screen pixels (origin bottom left; it stays where the pointer was last seen). Touches:
// every finger on the screen with its id, phase (Began the frame it went down, then Moved or
// Stationary, Ended or Canceled the frame it left; gone the frame after) and position. Keys:
// those that went down this frame (a phone's back button arrives as Escape). Quit: once a quit
// request arrived it stays requested.
// So that each step of a quick tap is seen by some frame, a pointer (or finger) that goes up in
// the frame it went down keeps its up, and every pointer (or that finger's) event after it, for
// the next frame. Likewise the pointer's moves and next down after an up in the same frame wait
// for the next frame, so that a frame's release is where that tap ended and two quick taps (two
// mouse clicks, a finger's tap and a click) are never one frame's down and up; only the pointer
// passing from a finger to a newer one (both made from touches) stays one frame's up and down.
// What is kept is bounded (HeldOverEvents): one tap waits per pointer or finger, newer moves
// merge, and a newer tap replaces a waiting one, so a flood of taps is never played back later.
// An up without a down, or a second down while held, only moves the pointer.
// A canceled up (the window lost focus, the pointer's finger was canceled) is an up that
// PointerCanceled() marks as no release, so nothing takes it for a click.
// At most kMaxTouches touches are listed: a new finger while that many are on the screen is
// ignored, with all it does; one while a leaving touch still holds the last place waits a frame.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/input/HeldOverEvents.h"
#include "engine/input/InputSource.h"

namespace engine {

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position;
    Vec2 deltaPosition;  // moved since the last frame
};

class Input {
  public:
    void BeginFrame(InputSource& source);

    // Only button 0 exists; other buttons read as never pressed.
    bool GetMouseButtonDown(int button) const { return button == 0 && wentDown; }
    bool GetMouseButton(int button) const { return button == 0 && held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && wentUp; }
    Vec2 MousePosition() const { return mousePosition; }
    // The pointer went up this frame without being released (see CanceledUp).
    bool PointerCanceled() const { return wentUp && canceled; }

    int TouchCount() const { return static_cast<int>(touches.size()); }
    // Out of range: a warning and a Canceled touch with finger id -1.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }

    bool GetKeyDown(Key key) const;
    bool QuitRequested() const { return quitRequested; }
    // The events kept for the next frame (never more than kMaxHeldOverEvents).
    size_t HeldOverCount() const { return carried.Size(); }

  private:
    void ApplyPointer(const InputEvent& e, bool& deferring);
    void ApplyTouch(const InputEvent& e, std::vector<int>& deferredFingers);

    bool wentDown = false, held = false, wentUp = false, canceled = false;
    bool upFromTouch = false;  // this frame's up was made from a finger
    Vec2 mousePosition;
    std::vector<Touch> touches;
    std::vector<Key> keysDown;
    bool quitRequested = false;
    HeldOverEvents carried;  // events kept for the next frame
    std::vector<InputEvent> events;
};

}  // namespace engine
