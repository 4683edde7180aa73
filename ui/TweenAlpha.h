// Tweens the alpha of the widget or panel on its object (see UITweener, UIRect); Begin plays it
// from the current alpha (1 without one). Without a widget or panel the tween has nothing to
// change and does nothing.
#pragma once

#include "ui/ValueTween.h"

namespace ui {

class TweenAlpha : public ValueTween<TweenAlpha, float> {
  public:
    TweenAlpha() : ValueTween(1.0f) {}

  private:
    friend ValueTween;
    static float Read(engine::GameObject& object);
    void Apply(float alpha);
};

}  // namespace ui
