// Ray casts against a triangle mesh placed by the object's transform; a hit reports the hit
// triangle's uvs interpolated at the hit point (barycentric) as its texture coordinate. Both
// faces of a triangle are hit. Without a mesh of its own (sharedMesh none) it uses the mesh of
// the object's MeshFilter at the time of the cast; with no mesh, or an invalid one, nothing hits.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    MeshPtr sharedMesh;

    std::optional<RaycastHit> Cast(const Ray& ray, float maxDistance) const override;
    std::optional<Bounds> WorldBounds() const override;

  private:
    const Mesh* CurrentMesh() const;
};

}  // namespace engine
