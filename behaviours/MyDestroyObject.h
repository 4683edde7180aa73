// Removes its object `destroyTime` seconds of scaled game time after the component starts
// (a destroyTime of 0 or less: in the first frame after the start).
#pragma once

#include "engine/core/Component.h"

namespace behaviours {

class MyDestroyObject : public engine::Component {
  public:
    float destroyTime = 0;

    void DestroyMyObject();

  protected:
    void Start() override;
};

}  // namespace behaviours
