/*
 * Turns the object's mesh and material into one MeshDraw on the draw list, reading both at each
 * call, so a changed material shows in the next draw.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"

namespace engine {

void MeshRenderer::Draw(DrawList& list, const Camera& /*camera*/) {
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || !material || !filter->mesh->IsValid()) return;
    MeshDraw draw;
    draw.mesh = filter->mesh;
    // An unset or destroyed main texture gives null here, and the mesh is still queued.
    if (material->UsesTexture()) draw.texture = material->mainTexture();
    draw.world = transform().LocalToWorldMatrix();
    draw.tint = material->color;
    draw.depth = static_cast<float>(sortingOrder);
    draw.blend = material->IsAlphaBlended() ? BlendMode::Alpha : BlendMode::Opaque;
    list.Add(std::move(draw));
}

}  // namespace engine
