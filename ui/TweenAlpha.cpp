/*
 * Looks the UIRect up afresh on each read and write, so no pointer to it is kept.
 */
#include "ui/TweenAlpha.h"

#include "ui/UIRect.h"

namespace ui {

float TweenAlpha::Read(engine::GameObject& object) {
    UIRect* rect = object.GetComponent<UIRect>();
    return rect ? rect->alpha : 1.0f;
}

void TweenAlpha::Apply(float alpha) {
    if (UIRect* rect = gameObject()->GetComponent<UIRect>()) rect->alpha = alpha;
}

}  // namespace ui
