/*
 * Keeps pointer and touch events in one list, in arrival order, and works out the state of each
 * pointer or finger from that list on every call instead of storing it. Hold picks the pointer or
 * the touch rules; these ask Describe what is already waiting, then append the event, fold it into
 * a move, drop an older tap or ignore the event. Input calls TakeInto before it applies a frame's
 * events, so what that frame holds goes into an empty list.
 */
#include "engine/input/HeldOverEvents.h"

#include <algorithm>

namespace engine {

namespace {

bool IsPointer(const InputEvent& e) {
    return e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
           e.type == InputEvent::Type::PointerMove;
}

// `finger` counts only for touches; callers that ask about the pointer pass -1.
bool OnTrack(const InputEvent& e, bool pointer, int finger) {
    return pointer ? IsPointer(e) : e.type == InputEvent::Type::Touch && e.fingerId == finger;
}

// The type has to be tested along with the phase, because `phase` defaults to Began on other
// events too, pointer moves included.
bool IsBegin(const InputEvent& e) {
    return e.type == InputEvent::Type::PointerDown ||
           (e.type == InputEvent::Type::Touch && e.phase == TouchPhase::Began);
}

bool IsMove(const InputEvent& e) {
    return e.type == InputEvent::Type::PointerMove ||
           (e.type == InputEvent::Type::Touch && e.phase == TouchPhase::Moved);
}

bool IsEnd(const InputEvent& e) {
    return e.type == InputEvent::Type::PointerUp ||
           (e.type == InputEvent::Type::Touch &&
            (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled));
}

}  // namespace

void HeldOverEvents::Hold(const InputEvent& e) {
    if (IsPointer(e)) {
        HoldPointer(e);
    } else if (e.type == InputEvent::Type::Touch) {
        HoldTouch(e);
    }
}

void HeldOverEvents::TakeInto(std::vector<InputEvent>& out) {
    out.insert(out.end(), held.begin(), held.end());
    held.clear();
    droppedFingers.clear();
}

// Replays the held events of one track, so its last begin decides: up, down, up gives waiting and
// whole, up, down gives waiting alone. An end with no begin before it belongs to the tap already
// shown and sets just `any`.
HeldOverEvents::Track HeldOverEvents::Describe(bool pointer, int finger) const {
    Track track;
    for (size_t i = 0; i < held.size(); ++i) {
        const InputEvent& e = held[i];
        if (!OnTrack(e, pointer, finger)) continue;
        track.any = true;
        // A later event of the track resets this, so a move is never merged across a down or an
        // up.
        track.lastMove = IsMove(e) ? i : npos;
        if (IsBegin(e)) {
            track.waiting = true;
            track.whole = false;
        } else if (IsEnd(e) && track.waiting) {
            track.whole = true;
        }
    }
    return track;
}

// `track` must come from Describe with no change to `held` since, as lastMove is an index into it.
void HeldOverEvents::MergeMove(const InputEvent& e, const Track& track) {
    if (track.lastMove != npos) {
        InputEvent& move = held[track.lastMove];
        move.position = e.position;
        move.fromTouch = move.fromTouch && e.fromTouch;  // a mouse's move waits after an up
        return;
    }
    InputEvent move = e;
    if (IsPointer(e))
        move.type = InputEvent::Type::PointerMove;
    else
        move.phase = TouchPhase::Moved;
    held.push_back(move);
}

// Removes the track's events from its last begin on and closes the gaps in place, so the others
// keep their order. For the pointer, the list up, down, finger 3 began, up becomes up, finger 3
// began: the first up ends the tap already shown and stays.
void HeldOverEvents::DropWaitingTap(bool pointer, int finger) {
    size_t begin = npos;
    for (size_t i = 0; i < held.size(); ++i)
        if (OnTrack(held[i], pointer, finger) && IsBegin(held[i])) begin = i;
    if (begin == npos) return;
    size_t kept = begin;
    for (size_t i = begin; i < held.size(); ++i)
        if (!OnTrack(held[i], pointer, finger)) held[kept++] = held[i];
    held.resize(kept);
}

// Counts one Began per finger, since HoldTouch drops a finger's waiting tap before it keeps the
// next one.
int HeldOverEvents::WaitingFingers() const {
    return static_cast<int>(std::count_if(held.begin(), held.end(), [](const InputEvent& h) {
        return h.type == InputEvent::Type::Touch && h.phase == TouchPhase::Began;
    }));
}

bool HeldOverEvents::DropOldestWholeTap() {
    for (const InputEvent& h : held) {
        if (h.type != InputEvent::Type::Touch || h.phase != TouchPhase::Began) continue;
        if (!Describe(false, h.fingerId).whole) continue;
        // This changes the list being walked, so the loop must not go on after it.
        DropWaitingTap(false, h.fingerId);
        return true;
    }
    return false;
}

void HeldOverEvents::HoldPointer(const InputEvent& e) {
    const Track track = Describe(true, -1);
    const bool open = track.waiting && !track.whole;  // a down waits without its up
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            if (open) {  // a second down while held only moves the pointer
                MergeMove(e, track);
                return;
            }
            // The index in `track` is stale after this; only an append may follow.
            if (track.whole) DropWaitingTap(true, -1);
            held.push_back(e);
            return;
        case InputEvent::Type::PointerUp:
            // The up of the waiting down, or the one that ends this frame's tap; any other up
            // finds nothing held and only moves the pointer.
            if (open || !track.any)
                held.push_back(e);
            else
                MergeMove(e, track);
            return;
        default:
            MergeMove(e, track);
            return;
    }
}

void HeldOverEvents::HoldTouch(const InputEvent& e) {
    // Without this test the end of a dropped finger would find nothing held and be kept as if it
    // closed a listed touch.
    if (std::find(droppedFingers.begin(), droppedFingers.end(), e.fingerId) != droppedFingers.end())
        return;
    const Track track = Describe(false, e.fingerId);
    const bool open = track.waiting && !track.whole;
    switch (e.phase) {
        case TouchPhase::Began: {
            if (open) return;  // the finger is already down: Input ignores it too
            if (track.whole) {
                DropWaitingTap(false, e.fingerId);
                held.push_back(e);
                return;
            }
            // With 10 fingers waiting, an eleventh gets in only if one of them has already lifted.
            if (WaitingFingers() >= kMaxTouches && !DropOldestWholeTap()) {
                droppedFingers.push_back(e.fingerId);  // every waiting finger is still down
                return;
            }
            held.push_back(e);
            return;
        }
        case TouchPhase::Moved:
            if (open) MergeMove(e, track);  // otherwise the finger has left by then
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // The end of the waiting tap, or of a touch this frame lists as began.
            if (open || !track.any) held.push_back(e);
            return;
        case TouchPhase::Stationary:
            return;
    }
}

}  // namespace engine
