/*
 * Turns an object by blending Euler angles: Begin sets the ends and starts the tween, OnUpdate
 * builds the rotation.
 */
#include "ui/TweenRotation.h"

#include "engine/core/GameObject.h"

namespace ui {

void TweenRotation::OnUpdate(float eased) {
    // Blending angles, not quaternions, keeps the direction: 350 to 10 passes through 180 instead
    // of taking the short way.
    transform().localRotation = engine::Quat::Euler(from + (to - from) * eased);
}

TweenRotation* TweenRotation::Begin(engine::GameObject& object, float seconds,
                                    engine::Vec3 angles) {
    TweenRotation* tween = object.GetComponent<TweenRotation>();
    if (!tween) tween = object.AddComponent<TweenRotation>();
    tween->from = object.transform().localEulerAngles();
    tween->to = angles;
    tween->duration = seconds;
    tween->ResetToBeginning();
    tween->PlayForward();
    return tween;
}

}  // namespace ui
