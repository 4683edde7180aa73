// What input sources deliver: one frame's input events (pointer button 0 down, up and moves;
// touches with their phase; keys that went down; a quit request), in the order they happened,
// with positions in game-screen pixels (origin bottom left). A source hands out each frame's
// events once, when Input::BeginFrame reads it. Sources: SDL events (InputSourceSdl) and a
// script or code-queued events (InputSourceScripted).
// TouchPointer turns touches into pointer events the way a touch screen must: the pointer follows
// the newest finger that went down, so a resting finger never blocks a tap. The older finger's
// pointer is released (up) when a newer one goes down and is not taken up again later. A
// canceled finger lets the pointer go with a canceled up (no click). The pointer events it makes
// are marked fromTouch, so that Input tells them from the mouse's.
// At most kMaxTouches fingers are tracked at once, more than a touch screen reports; sources and
// Input keep their lists within it, so a finger whose end never arrives cannot pile up work.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class Key {
    Unknown,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F11,
    F12,
    U
};

// Script names: "escape" (also "back", a phone's back button), "return" ("enter"), "space",
// "backspace", "tab", "left", "right", "up", "down", "f1", "f11", "f12", "u" (undo on the paint
// canvas).
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

inline constexpr int kMaxTouches = 10;

struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, Touch, KeyDown, Quit };
    Type type = Type::PointerMove;
    Vec2 position;
    int fingerId = -1;                     // touches
    TouchPhase phase = TouchPhase::Began;  // touches: Began, Moved, Ended or Canceled;
                                           // PointerUp: Canceled when it is no release (the
                                           // window lost focus, the finger was canceled)
    Key key = Key::Unknown;                // KeyDown
    bool fromTouch = false;                // a pointer event TouchPointer made from a finger

    static InputEvent Down(Vec2 p) { return Make(Type::PointerDown, p); }
    static InputEvent Up(Vec2 p) { return Make(Type::PointerUp, p); }
    static InputEvent CanceledUp(Vec2 p) {
        InputEvent e = Make(Type::PointerUp, p);
        e.phase = TouchPhase::Canceled;
        return e;
    }
    static InputEvent Move(Vec2 p) { return Make(Type::PointerMove, p); }
    static InputEvent Touch(int finger, TouchPhase phase, Vec2 p) {
        InputEvent e = Make(Type::Touch, p);
        e.fingerId = finger;
        e.phase = phase;
        return e;
    }
    static InputEvent KeyDown(Key k) {
        InputEvent e = Make(Type::KeyDown, {});
        e.key = k;
        return e;
    }
    static InputEvent Quit() { return Make(Type::Quit, {}); }

  private:
    static InputEvent Make(Type type, Vec2 p) {
        InputEvent e;
        e.type = type;
        e.position = p;
        return e;
    }
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends the events of the frame being read.
    virtual void ReadFrame(std::vector<InputEvent>& events) = 0;
};

class TouchPointer {
  public:
    // Appends the touch event and the pointer events it implies.
    void Apply(const InputEvent& touch, std::vector<InputEvent>& out);
    int PointerFinger() const { return pointerFinger; }

  private:
    int pointerFinger = -1;  // the finger the pointer follows, -1 when up
    Vec2 last;
};

}  // namespace engine
