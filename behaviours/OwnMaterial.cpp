#include "behaviours/OwnMaterial.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

namespace behaviours {

void OwnMaterial::Awake() {
    engine::MeshRenderer* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    renderer->material = std::make_shared<engine::Material>(*renderer->material);
}

}  // namespace behaviours
