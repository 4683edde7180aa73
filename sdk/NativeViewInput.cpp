/*
 * Reads a whole frame of events from the source, then passes on, in their order, those no view has
 * claimed. A claim is made at the press and remembered across frames, in one flag for the pointer
 * and a set of ids for fingers, until the matching release.
 */
#include "sdk/NativeViewInput.h"

namespace sdk {

using engine::InputEvent;
using engine::TouchPhase;

bool NativeViewInput::Offer(engine::Vec2 position,
                            std::vector<std::pair<engine::Vec2, bool>>& decided) {
    // The callback may act on a press, such as closing the ad, so asking again for the same
    // position could get a different answer; the first one is reused.
    for (const auto& [at, taken] : decided)
        if (at == position) return taken;
    bool taken = press && press(position);
    decided.emplace_back(position, taken);
    return taken;
}

void NativeViewInput::ReadFrame(std::vector<InputEvent>& events) {
    if (!source) return;
    std::vector<InputEvent> incoming;
    source->ReadFrame(incoming);
    std::vector<std::pair<engine::Vec2, bool>> decided;  // presses of this frame
    for (const InputEvent& e : incoming) {
        bool keep = true;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (!pointerTaken) pointerTaken = Offer(e.position, decided);
                keep = !pointerTaken;
                break;
            case InputEvent::Type::PointerMove:
                keep = !pointerTaken;
                break;
            // The flag is cleared only after keep is set, so the release of a claimed press is
            // withheld too.
            case InputEvent::Type::PointerUp:
                keep = !pointerTaken;
                pointerTaken = false;
                break;
            case InputEvent::Type::Touch:
                if (e.phase == TouchPhase::Began) {
                    fingersTaken.erase(e.fingerId);  // a new press of a reused finger id
                    if (Offer(e.position, decided)) fingersTaken.insert(e.fingerId);
                }
                keep = !fingersTaken.contains(e.fingerId);
                // The id is forgotten after the test above, so the finger's last event shares the
                // fate of its press.
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                    fingersTaken.erase(e.fingerId);
                break;
            case InputEvent::Type::KeyDown:
                keep = !(coversScreen && coversScreen());
                if (!keep && e.key == engine::Key::Escape && back) back();
                break;
            case InputEvent::Type::Quit:
                break;
        }
        if (keep) events.push_back(e);
    }
}

}  // namespace sdk
