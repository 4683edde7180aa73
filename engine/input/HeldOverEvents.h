// The pointer and touch events that Input keeps for the next frame, bounded however fast the
// fingers go. Each pointer (the one pointer, and each finger id) holds at most: the up that ends
// the tap this frame showed, and one tap waiting behind it (its down, one move and its up), with
// one move before and after for the pointer. What would come to the same thing when the next
// frame applies it is merged into that (moves into one move, a second down while held and an up
// with nothing held into a move); everything else is dropped, never replayed later:
//  - a newer tap replaces a waiting tap that is whole (down and up), so the next frame shows the
//    latest one and the state a flood ends in is the fingers' own;
//  - at most kMaxTouches fingers wait for the next frame with a tap of their own; a newer finger
//    takes the place of the oldest whose tap is whole, and when all of them are still down it is
//    dropped with all it does this frame (the ends of listed touches are always kept, so no
//    touch is left on the screen).
// So the held-over events never exceed kMaxHeldOverEvents, and once input stops, what is held
// plays out in the next two or three frames.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// The pointer: up, move, down, move, up, move; each finger: its end, then began, move and end.
inline constexpr size_t kMaxHeldOverEvents = 6 + 4 * kMaxTouches;

class HeldOverEvents {
  public:
    // Keeps a pointer or touch event of this frame for the next one, merged or dropped as above.
    void Hold(const InputEvent& e);
    // Appends what is held, in the order it happened, and starts holding for a new frame.
    void TakeInto(std::vector<InputEvent>& out);
    size_t Size() const { return held.size(); }

  private:
    // What one pointer (or finger) holds, seen from the next frame.
    struct Track {
        bool any = false;        // it holds something
        bool waiting = false;    // a tap's down or began waits, with or without its end
        bool whole = false;      // ... and its end too
        size_t lastMove = npos;  // index of its move, when that is its latest event
    };
    static constexpr size_t npos = static_cast<size_t>(-1);

    void HoldPointer(const InputEvent& e);
    void HoldTouch(const InputEvent& e);
    Track Describe(bool pointer, int finger) const;
    void MergeMove(const InputEvent& e, const Track& track);
    void DropWaitingTap(bool pointer, int finger);
    int WaitingFingers() const;
    // Makes room for a newer finger: false when no waiting finger has lifted yet.
    bool DropOldestWholeTap();

    std::vector<InputEvent> held;
    std::vector<int> droppedFingers;  // fingers dropped this frame, with all they do
};

}  // namespace engine
