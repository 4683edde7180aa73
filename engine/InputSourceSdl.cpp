/*
 * Turns SDL events into the engine's input events. Push translates one event at a time into
 * pending, and ReadFrame drains SDL's queue when polling is on, then hands the collected events
 * over in arrival order. Mouse and finger positions pass through the same mapping, while touches
 * also go through touchPointer, which appends its results to pending.
 */
#include "engine/InputSourceSdl.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

Key KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this key code and so acts as Escape.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F1: return Key::F1;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_u: return Key::U;
        default: return Key::Unknown;
    }
}

}  // namespace

InputSourceSdl::InputSourceSdl(Vec2 screenSize, SDL_Window* window_)
    : screen(screenSize), window(window_) {
    SetMapping(nullptr);
}

void InputSourceSdl::SetMapping(Mapping value) {
    if (value) {
        mapping = std::move(value);
        return;
    }
    // SDL counts y downwards from the top, so the default mapping flips it: on a 720-high screen,
    // y 10.5 becomes 709.5. The height is captured by value, so the mapping does not depend on
    // this object.
    const float height = screen.y;
    mapping = [height](Vec2 p) { return Vec2(p.x, height - p.y); };
}

Vec2 InputSourceSdl::MousePoint(int x, int y) const {
    // The half aims at the pixel's centre, which keeps the flip symmetric: row 0 of 720 maps to
    // 719.5 and row 719 to 0.5.
    return mapping(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

Vec2 InputSourceSdl::TouchPoint(float x, float y) const {
    Vec2 size = screen;
    // SDL gives finger positions as fractions of the window, so its current size is asked for each
    // time: x 0.5 in a 1280-wide window is 640.
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        size = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    return mapping(Vec2(x * size.x, y * size.y));
}

int InputSourceSdl::FingerFor(int64_t device, int64_t sdlFinger, bool create) {
    for (const Finger& f : fingers)
        if (!f.lifted && f.device == device && f.sdlFinger == sdlFinger) return f.id;
    if (!create) return -1;
    // Takes the lowest free id: with 0 and 2 in use, the new finger gets 1. Lifted fingers still
    // hold theirs until ReadFrame ends.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers.push_back(Finger{device, sdlFinger, id});
    return id;
}

bool InputSourceSdl::Push(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pending.push_back(InputEvent::Move(MousePoint(e.motion.x, e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL synthesises from touches are dropped, since the finger events
            // already report them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            const Vec2 p = MousePoint(e.button.x, e.button.y);
            pending.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(p)
                                                            : InputEvent::Up(p));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse
            const bool down = e.type == SDL_FINGERDOWN;
            const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, down);
            // A move or lift of a finger whose press was never recorded is ignored.
            if (id < 0) return true;
            const TouchPhase phase = down                         ? TouchPhase::Began
                                     : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
            // Only marked, not erased, so a finger landing in the same frame cannot reuse this id.
            if (phase == TouchPhase::Ended)
                for (Finger& f : fingers) f.lifted = f.lifted || f.id == id;
            touchPointer.Apply(InputEvent::Touch(id, phase, TouchPoint(e.tfinger.x, e.tfinger.y)),
                               pending);
            return true;
        }
        case SDL_KEYDOWN: {
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (e.key.repeat == 0 && key != Key::Unknown)
                pending.push_back(InputEvent::KeyDown(key));
            return true;
        }
        // Consumed here, so key releases never reach otherEvents.
        case SDL_KEYUP: return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: pending.push_back(InputEvent::Quit()); return true;
        default: return false;
    }
}

void InputSourceSdl::ReadFrame(std::vector<InputEvent>& events) {
    if (polling) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!Push(e) && otherEvents) otherEvents(e);
        }
    }
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
    // Ids become free only after the frame's events have been handed over.
    std::erase_if(fingers, [](const Finger& f) { return f.lifted; });
}

}  // namespace engine
