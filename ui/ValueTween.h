// The body the tweens of one value share (TweenPosition, TweenRotation, TweenScale, TweenAlpha):
// `from` and `to`, the value at the eased progress, and Begin. A tween names how it reads its
// object's value now (static Value Read(engine::GameObject&)) and how it sets one
// (void Apply(Value)); the value in between is from + (to - from) * eased, which may lie beyond
// `to` for BackOut (see UITweener).
#pragma once

#include "engine/core/GameObject.h"
#include "ui/UITweener.h"

namespace ui {

template <class Self, class Value>
class ValueTween : public UITweener {
  public:
    Value from;
    Value to;

    // Adds (or reuses) the tween on `object` and plays it from the object's value now to `target`.
    static Self* Begin(engine::GameObject& object, float seconds, Value target) {
        Self* tween = object.GetComponent<Self>();
        if (!tween) tween = object.AddComponent<Self>();
        tween->from = Self::Read(object);
        tween->to = target;
        tween->duration = seconds;
        tween->ResetToBeginning();
        tween->PlayForward();
        return tween;
    }

  protected:
    // `from` and `to` both start at `start`.
    explicit ValueTween(Value start) : from(start), to(start) {}

    void OnUpdate(float eased) final {
        static_cast<Self*>(this)->Apply(from + (to - from) * eased);
    }
};

}  // namespace ui
