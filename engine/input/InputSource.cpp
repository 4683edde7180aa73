/*
 * Maps key names to keys and back, and turns finger touches into events for a single pointer.
 * TouchPointer::Apply forwards each touch and appends the pointer events made from it. Between
 * calls it remembers which finger drives the pointer and where that finger last was.
 */
#include "engine/input/InputSource.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// KeyName hands out the text as a C string, so each entry must be a null-terminated literal.
constexpr std::array<std::pair<std::string_view, Key>, 15> kKeyNames = {{
    {"escape", Key::Escape},
    {"back", Key::Escape},
    {"return", Key::Return},
    {"enter", Key::Return},
    {"space", Key::Space},
    {"backspace", Key::Backspace},
    {"tab", Key::Tab},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"f1", Key::F1},
    {"f11", Key::F11},
    {"f12", Key::F12},
    {"u", Key::U},
}};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [text, key] : kKeyNames)
        if (text == name) return key;
    return std::nullopt;
}

const char* KeyName(Key key) {
    for (const auto& [text, k] : kKeyNames)
        if (k == key) return text.data();  // the first name of each key is its own
    return "unknown";
}

void TouchPointer::Apply(const InputEvent& touch, std::vector<InputEvent>& out) {
    out.push_back(touch);
    const size_t made = out.size();
    switch (touch.phase) {
        case TouchPhase::Began:
            // The newest finger takes the pointer over: with finger 1 held, finger 2 going down
            // yields the touch, an up where finger 1 last was, then a down at finger 2.
            if (pointerFinger >= 0) out.push_back(InputEvent::Up(last));
            pointerFinger = touch.fingerId;
            last = touch.position;
            out.push_back(InputEvent::Down(last));
            break;
        case TouchPhase::Moved:
            if (touch.fingerId != pointerFinger) break;
            last = touch.position;
            out.push_back(InputEvent::Move(last));
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (touch.fingerId != pointerFinger) break;
            // Fingers still down do not inherit the pointer; it stays free until the next Began.
            pointerFinger = -1;
            out.push_back(touch.phase == TouchPhase::Ended
                              ? InputEvent::Up(touch.position)
                              : InputEvent::CanceledUp(touch.position));
            break;
        case TouchPhase::Stationary:
            break;
    }
    for (size_t i = made; i < out.size(); ++i) out[i].fromTouch = true;
}

}  // namespace engine
