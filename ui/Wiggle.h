// A short rotation shake: the answer to a tap that cannot do anything yet. Shake() swings the
// object a few degrees to either side about the view axis, each swing smaller, and puts it back
// at the angle it had. A shake while one runs starts again from the resting angle, so taps in a
// row never leave the object turned. It runs on unscaled time (a paused game still answers) and
// stops, back at rest, when its object is hidden.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ui {

class Wiggle : public engine::Component {
  public:
    float amplitude = 14;  // degrees of the first swing
    float duration = 0.45f;
    int swings = 3;  // whole back-and-forth swings

    // Shakes `object`, adding the component the first time.
    static Wiggle* Shake(engine::GameObject& object);
    void Play();
    bool playing() const { return isPlaying; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void Stop();

    engine::Vec3 restAngles{0, 0, 0};
    double startTime = 0;
    bool isPlaying = false;
};

}  // namespace ui
