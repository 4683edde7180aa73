// Tweens the local position of its object from `from` to `to` (see UITweener).
#pragma once

#include "engine/base/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

class TweenPosition : public UITweener {
  public:
    engine::Vec3 from{0, 0, 0};
    engine::Vec3 to{0, 0, 0};

    // Adds (or reuses) the tween on `object` and plays it from the current position to `position`.
    static TweenPosition* Begin(engine::GameObject& object, float seconds, engine::Vec3 position);

  protected:
    void OnUpdate(float eased) override;
};

}  // namespace ui
