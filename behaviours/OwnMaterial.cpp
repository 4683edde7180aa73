/*
 * Separates an object's material from the shared one as the object wakes.
 */
#include "behaviours/OwnMaterial.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace behaviours {

void OwnMaterial::Awake() {
    engine::MeshRenderer* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    // Only the renderer's pointer changes; whoever took the old material earlier still holds that
    // one.
    renderer->material = std::make_shared<engine::Material>(*renderer->material);
}

}  // namespace behaviours
