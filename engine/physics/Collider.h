// Base of the colliders: the shapes that ray casts hit and that raise trigger hooks.
//
// A trigger collider (isTrigger) raises OnTriggerEnter(Collider&) on the components of both
// objects in the frame two colliders start to overlap, when at least one of them is a trigger
// (see TriggerSystem for when that check runs). Overlap is judged on the world bounds in the XY
// plane.
#pragma once

#include <optional>

#include "engine/base/Rect.h"
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider : public Component {
  public:
    bool isTrigger = false;

    // The nearest hit of this collider along the ray within maxDistance.
    virtual std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance) const = 0;
    // World-space axis-aligned bounds; nothing when the shape is empty.
    virtual std::optional<Bounds> WorldBounds() const = 0;
    // True while this collider can be hit: enabled, on an active object, not destroyed.
    bool IsLive() const;
};

}  // namespace engine
