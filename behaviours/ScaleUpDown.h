// An endless gentle pulse: from the moment its object is shown it scales the object to
// `bigScale` in 0.5 seconds, then back to `normalScale` in 0.5 seconds, and again, linearly, for
// as long as the object stays active and the component enabled (despite its name, bigScale is the
// smaller size by default). Each show starts a new pulse from the object's current scale.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace behaviours {

class ScaleUpDown : public engine::Component {
  public:
    engine::Vec3 bigScale{0.9f, 0.9f, 0.9f};
    engine::Vec3 normalScale{1, 1, 1};

    void ToBig();
    void ToBigDone();
    void ToNormal();
    void ToNormalDone();

  protected:
    void OnEnable() override;
};

}  // namespace behaviours
