// Tweens the local rotation of its object between two sets of Euler angles in degrees (see
// UITweener); Begin plays it from the current angles. The angles are interpolated as given, so
// 0 to 360 about z is one whole turn.
#pragma once

#include "engine/base/Math.h"
#include "ui/ValueTween.h"

namespace ui {

class TweenRotation : public ValueTween<TweenRotation, engine::Vec3> {
  public:
    TweenRotation() : ValueTween({0, 0, 0}) {}

  private:
    friend ValueTween;
    static engine::Vec3 Read(engine::GameObject& object);
    void Apply(engine::Vec3 angles);
};

}  // namespace ui
