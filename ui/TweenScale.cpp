/*
 * Scales an object between two sizes: Begin sets the ends and starts the tween, OnUpdate writes
 * the scale.
 */
#include "ui/TweenScale.h"

#include "engine/core/GameObject.h"

namespace ui {

void TweenScale::OnUpdate(float eased) {
    // From 1 to 1.2, an eased 0.5 gives 1.1; an eased value above 1 goes past `to`.
    transform().localScale = from + (to - from) * eased;
}

TweenScale* TweenScale::Begin(engine::GameObject& object, float seconds, engine::Vec3 scale) {
    TweenScale* tween = object.GetComponent<TweenScale>();
    if (!tween) tween = object.AddComponent<TweenScale>();
    tween->from = object.transform().localScale;
    tween->to = scale;
    tween->duration = seconds;
    tween->ResetToBeginning();
    tween->PlayForward();
    return tween;
}

}  // namespace ui
