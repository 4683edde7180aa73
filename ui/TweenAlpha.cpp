/*
 * Fades a UIRect between two alphas: Begin sets the ends and starts the tween, OnUpdate writes the
 * value.
 */
#include "ui/TweenAlpha.h"

#include "engine/core/GameObject.h"
#include "ui/UIRect.h"

namespace ui {

void TweenAlpha::OnUpdate(float eased) {
    // From 1 to 0, an eased 0.25 gives 0.75.
    if (UIRect* rect = gameObject()->GetComponent<UIRect>())
        rect->alpha = from + (to - from) * eased;
}

TweenAlpha* TweenAlpha::Begin(engine::GameObject& object, float seconds, float alpha) {
    TweenAlpha* tween = object.GetComponent<TweenAlpha>();
    if (!tween) tween = object.AddComponent<TweenAlpha>();
    UIRect* rect = object.GetComponent<UIRect>();
    // Reading the current alpha lets a reused tween continue from where a fade stands.
    tween->from = rect ? rect->alpha : 1.0f;
    tween->to = alpha;
    tween->duration = seconds;
    tween->ResetToBeginning();
    tween->PlayForward();
    return tween;
}

}  // namespace ui
