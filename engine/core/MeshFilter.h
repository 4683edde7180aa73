// Holds the mesh that the object's MeshRenderer draws (and that a MeshCollider without a mesh
// of its own ray casts against).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    MeshPtr mesh;
};

}  // namespace engine
