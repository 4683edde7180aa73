/*
 * Reads and writes the local scale, which also scales the object's children.
 */
#include "ui/TweenScale.h"

namespace ui {

engine::Vec3 TweenScale::Read(engine::GameObject& object) {
    return object.transform().localScale;
}

void TweenScale::Apply(engine::Vec3 scale) {
    transform().localScale = scale;
}

}  // namespace ui
