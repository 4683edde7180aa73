#include "behaviours/Rotate.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace behaviours {

void Rotate::Update() {
    float degrees = speed * static_cast<float>(engine().time().deltaTime());
    transform().Rotate({0, 0, degrees});
}

}  // namespace behaviours
