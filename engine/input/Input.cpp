#include "engine/input/Input.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void Input::BeginFrame(InputSource& source) {
    wentDown = wentUp = canceled = false;
    keysDown.clear();
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    events.clear();
    carried.TakeInto(events);  // last frame's leftovers come first
    source.ReadFrame(events);

    bool pointerDeferred = false;
    std::vector<int> deferredFingers;
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerMove:
                ApplyPointer(e, pointerDeferred);
                break;
            case InputEvent::Type::Touch:
                ApplyTouch(e, deferredFingers);
                break;
            case InputEvent::Type::KeyDown:
                keysDown.push_back(e.key);
                break;
            case InputEvent::Type::Quit:
                quitRequested = true;
                break;
        }
    }
}

void Input::ApplyPointer(const InputEvent& e, bool& deferring) {
    if (e.type == InputEvent::Type::PointerUp && held && wentDown) deferring = true;
    // What follows an up in its frame belongs to the next tap, and the frame's state would show
    // only where that tap went: it waits. A finger's pointer passing to a newer finger does not.
    if (e.type != InputEvent::Type::PointerUp && wentUp && !(e.fromTouch && upFromTouch))
        deferring = true;
    if (deferring) {
        carried.Hold(e);
        return;
    }
    mousePosition = e.position;
    if (e.type == InputEvent::Type::PointerDown && !held) {
        wentDown = held = true;
    } else if (e.type == InputEvent::Type::PointerUp && held) {
        held = false;
        wentUp = true;
        upFromTouch = e.fromTouch;
        canceled = e.phase == TouchPhase::Canceled;
    }
}

void Input::ApplyTouch(const InputEvent& e, std::vector<int>& deferredFingers) {
    if (std::find(deferredFingers.begin(), deferredFingers.end(), e.fingerId) !=
        deferredFingers.end()) {
        carried.Hold(e);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    const bool left = it != touches.end() &&
                      (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    if (e.phase == TouchPhase::Began) {
        if (left) {  // the id comes back while its last touch is still reported as gone
            deferredFingers.push_back(e.fingerId);
            carried.Hold(e);
        } else if (it == touches.end()) {
            const auto onScreen = std::count_if(touches.begin(), touches.end(), [](const Touch& t) {
                return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            });
            if (onScreen >= kMaxTouches) return;  // no place: this finger is not followed
            if (touches.size() >= static_cast<size_t>(kMaxTouches)) {
                deferredFingers.push_back(e.fingerId);  // a place frees up next frame
                carried.Hold(e);
                return;
            }
            touches.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, {}});
        }
        return;
    }
    if (it == touches.end() || left) return;  // a finger this input never saw go down
    if (e.phase == TouchPhase::Moved) {
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        return;
    }
    if (it->phase == TouchPhase::Began) {  // went down this frame: it leaves next frame
        deferredFingers.push_back(e.fingerId);
        carried.Hold(e);
        return;
    }
    it->deltaPosition = it->deltaPosition + (e.position - it->position);
    it->position = e.position;
    it->phase = e.phase == TouchPhase::Canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Warning("input: no touch " + std::to_string(index) + " (touch count " +
                     std::to_string(TouchCount()) + ")");
        return Touch{};
    }
    return touches[index];
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
}

}  // namespace engine
