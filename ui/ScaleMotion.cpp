/*
 * Runs one scale change at a time on an object. ScaleTo finds or adds the component and Begin
 * records the start, end, clock and curve; Update then sets the scale from the time elapsed since
 * the start, so frame errors do not add up.
 */
#include "ui/ScaleMotion.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace ui {

ScaleMotion* ScaleMotion::ScaleTo(engine::GameObject& object, engine::Vec3 target, float seconds,
                                  Ease ease, std::function<void()> onComplete) {
    ScaleMotion* motion = object.GetComponent<ScaleMotion>();
    if (!motion) motion = object.AddComponent<ScaleMotion>();
    motion->Begin(target, seconds, ease, std::move(onComplete));
    return motion;
}

void ScaleMotion::Begin(engine::Vec3 target, float seconds, Ease ease,
                        std::function<void()> onComplete) {
    begin = transform().localScale;
    end = target;
    startTime = engine().time().time();
    duration = seconds;
    curve = ease;
    completion = std::move(onComplete);
    isRunning = true;
    SetEnabled(true);
}

void ScaleMotion::Update() {
    if (!isRunning) return;
    double elapsed = engine().time().time() - startTime;
    // The epsilon ends the motion on a frame that falls a rounding error short. A duration of zero
    // or less ends here too, before the division below.
    if (duration <= 0 || elapsed + engine::Time::kEpsilon >= duration) {
        transform().localScale = end;
        // Cleared before the completion runs, so a motion started in there stays running.
        isRunning = false;
        // Taken out first: the completion may start the next motion on this object.
        std::function<void()> done = std::move(completion);
        completion = nullptr;
        if (done) done();
        return;
    }
    float t = Easing::Evaluate(curve, static_cast<float>(elapsed / duration));
    // From 1 to 0.9, an eased 0.5 gives 0.95.
    transform().localScale = begin + (end - begin) * t;
}

}  // namespace ui
