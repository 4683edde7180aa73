// Tweens the alpha of the widget or panel on its object (see UITweener, UIRect). Without one the
// tween has nothing to change and does nothing.
#pragma once

#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

class TweenAlpha : public UITweener {
  public:
    float from = 1;
    float to = 1;

    // Adds (or reuses) the tween on `object` and plays it from the current alpha to `alpha`.
    static TweenAlpha* Begin(engine::GameObject& object, float seconds, float alpha);

  protected:
    void OnUpdate(float eased) override;
};

}  // namespace ui
