// Fills a dial while a wait runs, so a child who cannot read sees the time pass: the object's
// children are its lights, lit one by one in child order over `seconds` of scaled game time
// from the moment the dial is shown (the clock of the game's timed waits, so the last light comes
// on as the wait ends, and a paused game pauses the dial). Every show starts again with all the
// lights off.
#pragma once

#include "engine/core/Component.h"

namespace behaviours {

class ProgressDial : public engine::Component {
  public:
    float seconds = 4;

    // How many lights are on now.
    int litCount() const { return lit; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Light(int count);

    double shownAt = 0;
    int lit = 0;
};

}  // namespace behaviours
