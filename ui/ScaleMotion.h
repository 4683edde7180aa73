// The tween package's scale motion: scales an object to a target over a number of seconds of
// scaled game time with an easing, then calls a completion function once.
//
//   ScaleMotion::ScaleTo(object, {0.9f, 0.9f, 0.9f}, 0.5f, Ease::Linear, [] { ... });
//
// One motion runs per object: a new ScaleTo on the same object replaces the running one (whose
// completion is then never called) and starts from the scale the object has at the call. The
// completion may start the next motion on the same object. The motion stops with its object:
// while the object is inactive nothing moves, and a destroyed object calls nothing.
#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "ui/Easing.h"

namespace engine {
class GameObject;
}

namespace ui {

class ScaleMotion : public engine::Component {
  public:
    static ScaleMotion* ScaleTo(engine::GameObject& object, engine::Vec3 target, float seconds,
                                Ease ease, std::function<void()> onComplete = {});

    bool running() const { return isRunning; }
    engine::Vec3 target() const { return end; }

  protected:
    void Update() override;

  private:
    void Begin(engine::Vec3 target, float seconds, Ease ease, std::function<void()> onComplete);

    engine::Vec3 begin{1, 1, 1};
    engine::Vec3 end{1, 1, 1};
    double startTime = 0;
    float duration = 0;
    Ease curve = Ease::Linear;
    std::function<void()> completion;
    bool isRunning = false;
};

}  // namespace ui
