/*
 * Decides when a collider counts: attached, enabled, active in the hierarchy and not being
 * destroyed.
 */
#include "engine/Collider.h"

#include "engine/GameObject.h"

namespace engine {

bool Collider::IsLive() const {
    return !IsRemoved() && enabled() && gameObject() && gameObject()->activeInHierarchy() &&
           !gameObject()->IsDestroyPending();
}

}  // namespace engine
