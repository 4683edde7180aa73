/*
 * Scales each frame's turn by the frame's length, so speed does not depend on frame rate.
 */
#include "behaviours/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace behaviours {

void Rotate::Update() {
    float degrees = speed * static_cast<float>(engine().time().deltaTime());
    transform().Rotate({0, 0, degrees});
}

}  // namespace behaviours
