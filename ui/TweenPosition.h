// Tweens the local position of its object from `from` to `to` (see UITweener); Begin plays it
// from the current position.
#pragma once

#include "engine/base/Math.h"
#include "ui/ValueTween.h"

namespace ui {

class TweenPosition : public ValueTween<TweenPosition, engine::Vec3> {
  public:
    TweenPosition() : ValueTween({0, 0, 0}) {}

  private:
    friend ValueTween;
    static engine::Vec3 Read(engine::GameObject& object);
    void Apply(engine::Vec3 position);
};

}  // namespace ui
