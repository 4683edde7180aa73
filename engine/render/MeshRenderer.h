// Draws the object's MeshFilter mesh with a material: the material's "_MainTex" (when its shader
// uses a texture) tinted by its colour, blended as its shader says, at draw depth sortingOrder.
// Without a mesh, a material or with an invalid mesh it draws nothing.
#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Drawable {
  public:
    MaterialPtr material;  // shared between renderers that were given the same one
    int sortingOrder = 0;

    void Draw(DrawList& list, const Camera& camera) override;
};

}  // namespace engine
