/*
 * Translates SDL mouse, touch, key and quit events into the engine's input events, gathered in a
 * pending list until the frame is read. ReadFrame drains SDL's queue through Push, or relies on
 * the caller having done so, then hands the list over and drops the lifted fingers. Between events
 * the class remembers the held button, the mouse's last place and the table of fingers. Positions
 * pass through one mapping that is never left empty.
 */
#include "engine/input/InputSourceSdl.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Push drops keys that come out as Unknown, so a new key needs a case here before the game can
// receive it.
Key KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        case SDLK_u:
            return Key::U;
        default:
            return Key::Unknown;
    }
}

}  // namespace

InputSourceSdl::InputSourceSdl(Vec2 screenSize, SDL_Window* window_)
    : screen(screenSize), window(window_) {
    // Reads screen.y, which the initializer list has already set, and installs the default, so the
    // point methods can call the mapping unchecked.
    SetMapping(nullptr);
}

// An empty value brings back the default flip. The lambda holds its own copy of the height, not a
// pointer to this object.
void InputSourceSdl::SetMapping(Mapping value) {
    if (value) {
        mapping = std::move(value);
        return;
    }
    const float height = screen.y;
    mapping = [height](Vec2 p) { return Vec2(p.x, height - p.y); };
}

Vec2 InputSourceSdl::MousePoint(int x, int y) const {
    // With the default mapping and a height of 720, pixel (0, 0) becomes (0.5, 719.5); without the
    // half, row 0 would land on 720, just past the top row.
    return mapping(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

Vec2 InputSourceSdl::TouchPoint(float x, float y) const {
    Vec2 size = screen;
    if (window) {
        int w = 0, h = 0;
        // Asked anew for each touch, so a resized window is followed: x = 0.25 in a window 800
        // wide gives 200.
        SDL_GetWindowSize(window, &w, &h);
        size = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    return mapping(Vec2(x * size.x, y * size.y));
}

// Returns the small id of a finger still on the screen, or -1 for an unknown one when create is
// false. A repeated down for a known finger gets its existing id back.
int InputSourceSdl::FingerFor(int64_t device, int64_t sdlFinger, bool create) {
    size_t onScreen = 0;
    for (const Finger& f : fingers) {
        if (f.lifted) continue;
        if (f.device == device && f.sdlFinger == sdlFinger) return f.id;
        ++onScreen;
    }
    if (!create) return -1;
    if (onScreen >= static_cast<size_t>(kMaxTouches)) {
        // A finger whose up never came is the likeliest oldest one: it makes room.
        for (size_t i = 0; i < fingers.size(); ++i)
            if (!fingers[i].lifted) {
                CancelFinger(i);
                break;
            }
    }
    // The lowest id no finger of this frame holds.
    std::vector<bool> taken(fingers.size() + 1, false);
    // An id can exceed the table's size once earlier fingers are gone; it cannot be the lowest
    // free one, so it is skipped.
    for (const Finger& f : fingers)
        if (f.id >= 0 && static_cast<size_t>(f.id) < taken.size()) taken[f.id] = true;
    // Ends inside the table: n fingers fill at most n of its n + 1 places. With ids 0 and 2 held,
    // the new finger gets 1.
    int id = 0;
    while (taken[id]) ++id;
    // The position is a placeholder that Push overwrites before reporting the touch.
    fingers.push_back(Finger{device, sdlFinger, id, false, Vec2()});
    return id;
}

// Only marks the entry, so callers looping by index are undisturbed and the id stays taken until
// ReadFrame erases it. The finger's last position stands in, as no event supplies one.
void InputSourceSdl::CancelFinger(size_t index) {
    Finger& finger = fingers[index];
    finger.lifted = true;
    touchPointer.Apply(InputEvent::Touch(finger.id, TouchPhase::Canceled, finger.last), pending);
}

void InputSourceSdl::LetGoOfEverything() {
    for (size_t i = 0; i < fingers.size(); ++i)
        if (!fingers[i].lifted) CancelFinger(i);
    if (mouseHeld) pending.push_back(InputEvent::CanceledUp(mouseLast));
    // Focus loss followed by minimising calls this twice; clearing the flag keeps the second call
    // from adding another canceled up.
    mouseHeld = false;
}

// True also covers input that is deliberately dropped, which keeps it from the other-events
// handler.
bool InputSourceSdl::Push(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                // Stays false until the mouse has really moved, since mouseLast would hold no
                // mouse position to fall back on.
                mouseMovedByTouch = mouseSeen;
            } else {
                mouseLast = MousePoint(e.motion.x, e.motion.y);
                mouseSeen = true;
                mouseMovedByTouch = false;
                pending.push_back(InputEvent::Move(mouseLast));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            // SDL gives a button its pointer's position, which its touch-to-mouse emulation may
            // have moved to a finger since the mouse last moved: the mouse is still where it was.
            const Vec2 p = mouseMovedByTouch ? mouseLast : MousePoint(e.button.x, e.button.y);
            mouseLast = p;
            mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
            pending.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(p)
                                                            : InputEvent::Up(p));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse
            mouseMovedByTouch = mouseSeen;
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a down may add a finger; motion or an up from a canceled one yields -1 and is
            // dropped.
            const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (id < 0) return true;
            const TouchPhase phase = down                         ? TouchPhase::Began
                                     : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
            const Vec2 p = TouchPoint(e.tfinger.x, e.tfinger.y);
            for (Finger& f : fingers) {
                if (f.lifted || f.id != id) continue;
                // Kept for CancelFinger, which may need it later.
                f.last = p;
                f.lifted = phase == TouchPhase::Ended;
            }
            touchPointer.Apply(InputEvent::Touch(id, phase, p), pending);
            return true;
        }
        case SDL_KEYDOWN: {
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (e.key.repeat == 0 && key != Key::Unknown)
                pending.push_back(InputEvent::KeyDown(key));
            return true;
        }
        case SDL_KEYUP:
            return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            pending.push_back(InputEvent::Quit());
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                LetGoOfEverything();
            // False lets ReadFrame pass the event on to the other-events handler as well.
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            LetGoOfEverything();
            return false;
        default:
            return false;
    }
}

void InputSourceSdl::ReadFrame(std::vector<InputEvent>& events) {
    if (polling) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!Push(e) && otherEvents) otherEvents(e);
        }
    }
    // Appends, so events already in the caller's list stay in front.
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
    // Done last: a finger put down in the same frame as id 0 lifts gets another id, and 0 is free
    // again from here on.
    std::erase_if(fingers, [](const Finger& f) { return f.lifted; });
}

}  // namespace engine
