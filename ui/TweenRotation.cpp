/*
 * Reads Euler angles but writes a quaternion, so a full turn may not read back as 360.
 */
#include "ui/TweenRotation.h"

namespace ui {

engine::Vec3 TweenRotation::Read(engine::GameObject& object) {
    return object.transform().localEulerAngles();
}

void TweenRotation::Apply(engine::Vec3 angles) {
    transform().localRotation = engine::Quat::Euler(angles);
}

}  // namespace ui
