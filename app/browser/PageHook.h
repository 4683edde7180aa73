// The read-only window the browser build opens to its page: what the game shows, for the page's
// tests and for a person looking on in the browser's console. Nothing in it changes the game.
//
// BreakfastPageState() (exported to the page) returns one JSON object:
//   frame          frames run so far
//   screen         the navigation's current screen ("MainMenu", "CookingEgg", ...; "" before the
//                  navigation has one)
//   depth          the navigation stack's depth
//   onTop          how many pop-ups stand on top of the screen and take Back first (ui::UIPopUp:
//                  the grown-ups' gate, the consent question, an item window, a message). A
//                  house ad takes Back too but is not counted: it comes and goes by itself over
//                  screens deeper than the menu, and an entry for it would churn the history
//   askingConsent  the consent pop-up is up
//   screenWidth, screenHeight   the game screen in pixels
//   frameMs        mean time of the last frames' engine work (RunFrame), in milliseconds
//   firstMenuFrameMs  page time (performance.now) at which the first main-menu frame was drawn
//   windowWidth, windowHeight   the window (the page's canvas) in SDL's window units
//   buttons        every button a tap would reach now: {name, x, y, windowX, windowY, enabled},
//                  its box's centre in game-screen pixels (origin bottom left) and in the window
//                  (origin top left, the game screen letterboxed in it); a button covered by
//                  another widget (a pop-up's veil) is not listed, and none is while a house ad
//                  is up. A decoration item button also has item (its preference key, as in
//                  storedLocks), locked (as stored) and lockShown (its lock overlay is shown)
//   ad             the full-screen house ad that is up (null when none): {kind ("Interstitial",
//                  "RewardedVideo"), by ("mediation", "videoAds"), placement, secondsShown,
//                  countdownFinished, closeButton: {x, y, windowX, windowY}}, the close button's
//                  centre as for buttons
//   gate           the grown-ups' gate while it asks (null otherwise): {question, answer}, the
//                  question as written and the names of the buttons (in "buttons") that answer
//                  it, in the order to tap them
//   rewardedReady  the service hub has a rewarded video to show
//   saved          the preference store has nothing unwritten and the data folder is all in the
//                  browser's storage (so a reload now finds it)
//   eating         while the plate is being eaten: {food: {x, y, windowX, windowY}, foodBitten},
//                  a point of food to bite and whether the canvas is eaten through there; null
//                  otherwise
//   storedLocks    every decoration item's lock state as stored: {"<preference key>": locked}
// The page maps window units onto the canvas's box on the page, as SDL maps the mouse back.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

class PageHook {
  public:
    explicit PageHook(engine::Engine& engine) : engine(engine) {}

    // After each frame, with the frame's engine work time.
    void FrameDone(double workMs);
    std::string StateJson() const;
    // The navigation stack's depth (as "depth" in the state), cheap enough for every frame.
    int Depth() const;
    // What stands on top of the screen (as "onTop" in the state), as cheap.
    int OnTop() const;
    // Depth() + OnTop(): one more than the Back presses the game takes before the next one would
    // leave the page (each pop-up closes, or stays until answered, before a screen pops).
    int BackDepth() const { return Depth() + OnTop(); }

  private:
    engine::Engine& engine;
    double recentWork[60] = {};
    int recentCount = 0;
    int recentNext = 0;
    double firstMenuFrameMs = -1;
};

}  // namespace app
