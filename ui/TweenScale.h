// Tweens the local scale of its object from `from` to `to` (see UITweener).
#pragma once

#include "engine/base/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

class TweenScale : public UITweener {
  public:
    engine::Vec3 from{1, 1, 1};
    engine::Vec3 to{1, 1, 1};

    // Adds (or reuses) the tween on `object` and plays it from the current scale to `scale`.
    static TweenScale* Begin(engine::GameObject& object, float seconds, engine::Vec3 scale);

  protected:
    void OnUpdate(float eased) override;
};

}  // namespace ui
