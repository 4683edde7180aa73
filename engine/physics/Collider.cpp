/*
 * Answers whether a collider counts right now; one without an object does not.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Collider::IsLive() const {
    return !IsRemoved() && enabled() && gameObject() && gameObject()->activeInHierarchy() &&
           !gameObject()->IsDestroyPending();
}

}  // namespace engine
