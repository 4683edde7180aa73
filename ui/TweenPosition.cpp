/*
 * Reads and writes the local position, so movement of a parent still carries the object.
 */
#include "ui/TweenPosition.h"

namespace ui {

engine::Vec3 TweenPosition::Read(engine::GameObject& object) {
    return object.transform().localPosition;
}

void TweenPosition::Apply(engine::Vec3 position) {
    transform().localPosition = position;
}

}  // namespace ui
