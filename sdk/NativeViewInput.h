// The input path of the views the ad SDK stand-ins put over the game (house ads, the banner):
// an input source that sits between the platform's source and the engine's input and takes out
// what lands on those views, the way a phone gives touches on a native view to that view and not
// to the game underneath.
//
// A press (pointer down, or a finger going down) is offered to the views first. When a view
// takes it, that press and everything after it up to its release (moves, the up, the finger's
// end) are kept from the game. A press the views do not take reaches the game whole, even if a
// view appears before it is released. A touch and the pointer press the platform derives from
// it (same position, same frame) are one press: the views see it once. While a full-screen ad is
// up, keys go to the ad, not the game: the back button (Escape) is handed to `back`, which closes
// the ad as its close button would. Quit requests always pass.
//
// Without a source it delivers nothing. Main thread only.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/InputSource.h"

namespace sdk {

class NativeViewInput : public engine::InputSource {
  public:
    // `press`: offered every new press, true when a view takes it. `coversScreen`: true while a
    // full-screen view is up. `back`: the back key while one is up.
    NativeViewInput(std::function<bool(engine::Vec2)> press, std::function<bool()> coversScreen,
                    std::function<void()> back = nullptr)
        : press(std::move(press)), coversScreen(std::move(coversScreen)), back(std::move(back)) {}

    void SetSource(engine::InputSource* value) { source = value; }
    engine::InputSource* Source() const { return source; }

    void ReadFrame(std::vector<engine::InputEvent>& events) override;

  private:
    bool Offer(engine::Vec2 position, std::vector<std::pair<engine::Vec2, bool>>& decided);

    std::function<bool(engine::Vec2)> press;
    std::function<bool()> coversScreen;
    std::function<void()> back;
    engine::InputSource* source = nullptr;
    bool pointerTaken = false;
    std::set<int> fingersTaken;
};

}  // namespace sdk
