// Tweens the local rotation of its object between two sets of Euler angles in degrees (see
// UITweener). The angles are interpolated as given, so 0 to 360 about z is one whole turn.
#pragma once

#include "engine/base/Math.h"
#include "ui/UITweener.h"

namespace engine {
class GameObject;
}

namespace ui {

class TweenRotation : public UITweener {
  public:
    engine::Vec3 from{0, 0, 0};
    engine::Vec3 to{0, 0, 0};

    // Adds (or reuses) the tween on `object` and plays it from the current angles to `angles`.
    static TweenRotation* Begin(engine::GameObject& object, float seconds, engine::Vec3 angles);

  protected:
    void OnUpdate(float eased) override;
};

}  // namespace ui
