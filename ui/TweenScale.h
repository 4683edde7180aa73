// Tweens the local scale of its object from `from` to `to` (see UITweener); Begin plays it from
// the current scale.
#pragma once

#include "engine/base/Math.h"
#include "ui/ValueTween.h"

namespace ui {

class TweenScale : public ValueTween<TweenScale, engine::Vec3> {
  public:
    TweenScale() : ValueTween({1, 1, 1}) {}

  private:
    friend ValueTween;
    static engine::Vec3 Read(engine::GameObject& object);
    void Apply(engine::Vec3 scale);
};

}  // namespace ui
