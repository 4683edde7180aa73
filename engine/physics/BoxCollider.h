// A box in the object's local space (center, size), placed by the object's transform; buttons
// use one. A box with a zero side (a flat button) is hit on its plane.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance) const override;
    std::optional<Bounds> WorldBounds() const override;
};

}  // namespace engine
