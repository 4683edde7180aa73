// The input source fed by SDL events: left mouse button, mouse motion, touches, keys and quit.
// The window shows the game's render target scaled and letterboxed, so positions go through a
// mapping from window coordinates (pixels, origin top left) to game-screen pixels (origin bottom
// left); the default mapping flips y against the screen height. Mouse positions are taken at
// the centre of the pixel they name; touch positions arrive normalized and are scaled by the
// window's size (the screen size when there is no window) before the mapping.
// Touches are the truth on a touch screen: the mouse events SDL synthesizes from them are
// ignored, and the pointer follows the newest finger that went down (TouchPointer). A mouse
// button pressed after a finger, with no move of the mouse itself since, is placed where the mouse
// last was: SDL places it where its touch-to-mouse emulation left its pointer, at the finger (a
// browser sends no move for a mouse that stayed put). SDL finger ids become small finger ids
// (the lowest free one; a lifted finger's id is free from the next frame on). Key repeats are
// ignored; Android's back key arrives as Escape. Ends that may never come: when the window loses
// focus, is minimised or hidden, or the app goes to the background, every finger on the screen is
// canceled and a held mouse button gets a canceled up; later events of those fingers are ignored. A
// finger going down while kMaxTouches are on the screen cancels the oldest one to make room.
// ReadFrame polls SDL's event queue itself unless polling is turned off (then the frame loop
// hands every event to Push); events that are not input go to the other-events handler.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class InputSourceSdl final : public InputSource {
  public:
    using Mapping = std::function<Vec2(Vec2 windowPoint)>;

    explicit InputSourceSdl(Vec2 screenSize, SDL_Window* window = nullptr);

    void SetMapping(Mapping mapping);
    void SetPolling(bool polls) { polling = polls; }
    void SetOtherEventHandler(std::function<void(const SDL_Event&)> handler) {
        otherEvents = std::move(handler);
    }

    // Translates one SDL event into this frame's input; false when it is not input (a window
    // event that lets go of the fingers and the button still counts as not input).
    bool Push(const SDL_Event& event);
    void ReadFrame(std::vector<InputEvent>& events) override;

  private:
    Vec2 MousePoint(int x, int y) const;
    Vec2 TouchPoint(float x, float y) const;
    int FingerFor(int64_t touchDevice, int64_t finger, bool create);
    void CancelFinger(size_t index);
    void LetGoOfEverything();

    struct Finger {
        int64_t device = 0;
        int64_t sdlFinger = 0;
        int id = -1;
        bool lifted = false;  // its id is given out again after this frame
        Vec2 last;            // where it was last seen
    };
    Vec2 screen;
    SDL_Window* window;
    Mapping mapping;
    bool polling = true;
    std::function<void(const SDL_Event&)> otherEvents;
    std::vector<Finger> fingers;  // in the order they went down
    bool mouseHeld = false;
    Vec2 mouseLast;
    bool mouseSeen = false;          // mouseLast was set by the mouse itself
    bool mouseMovedByTouch = false;  // SDL's pointer was moved by a finger since then
    TouchPointer touchPointer;
    std::vector<InputEvent> pending;
};

}  // namespace engine
