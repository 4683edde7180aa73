/*
 * Slides an object between two local positions: Begin sets the ends and starts the tween, OnUpdate
 * places the object.
 */
#include "ui/TweenPosition.h"

#include "engine/core/GameObject.h"

namespace ui {

void TweenPosition::OnUpdate(float eased) {
    transform().localPosition = from + (to - from) * eased;
}

TweenPosition* TweenPosition::Begin(engine::GameObject& object, float seconds,
                                    engine::Vec3 position) {
    TweenPosition* tween = object.GetComponent<TweenPosition>();
    if (!tween) tween = object.AddComponent<TweenPosition>();
    // Taken from the object, not from the old `to`, so interrupting a slide causes no jump.
    tween->from = object.transform().localPosition;
    tween->to = position;
    tween->duration = seconds;
    tween->ResetToBeginning();
    tween->PlayForward();
    return tween;
}

}  // namespace ui
