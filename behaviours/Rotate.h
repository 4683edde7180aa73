// Spins its object about its own z axis at `speed` degrees per second of scaled game time, so
// it stands still while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace behaviours {

class Rotate : public engine::Component {
  public:
    float speed = 0;

  protected:
    void Update() override;
};

}  // namespace behaviours
