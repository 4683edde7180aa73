/*
 * Runs the pulse as a ring of completion callbacks, with no per-frame update: each finished scale
 * motion starts the opposite one. The ring ends when a callback finds the component gone or
 * inactive, and the next OnEnable starts it again.
 */
#include "behaviours/ScaleUpDown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/ScaleMotion.h"

namespace behaviours {

namespace {
constexpr float kHalfPulseSeconds = 0.5f;
}

void ScaleUpDown::OnEnable() {
    ToBig();
}

void ScaleUpDown::ToBig() {
    // The callback may run after this component is gone, so it tests a Ref instead of capturing a
    // bare this.
    engine::Ref<ScaleUpDown> self(this);
    ui::ScaleMotion::ScaleTo(*gameObject(), bigScale, kHalfPulseSeconds, ui::Ease::Linear, [self] {
        if (self && self->isActiveAndEnabled()) self->ToBigDone();
    });
}

void ScaleUpDown::ToBigDone() {
    ToNormal();
}

void ScaleUpDown::ToNormal() {
    engine::Ref<ScaleUpDown> self(this);
    ui::ScaleMotion::ScaleTo(*gameObject(), normalScale, kHalfPulseSeconds, ui::Ease::Linear,
                             [self] {
                                 if (self && self->isActiveAndEnabled()) self->ToNormalDone();
                             });
}

void ScaleUpDown::ToNormalDone() {
    ToBig();
}

}  // namespace behaviours
