/*
 * Builds each frame's copy from whatever material the renderer holds at that moment, so a material
 * assigned from elsewhere is picked up on the next update, and the queue is written only to the
 * copy.
 */
#include "behaviours/SetRenderQueue.h"

#include "engine/core/GameObject.h"

namespace behaviours {

void SetRenderQueue::Start() {
    target = gameObject()->GetComponent<engine::MeshRenderer>();
}

void SetRenderQueue::Update() {
    engine::MeshRenderer* meshRenderer = target.Get();
    if (!meshRenderer || !meshRenderer->material) return;
    auto fresh = std::make_shared<engine::Material>(*meshRenderer->material);
    fresh->renderQueue = renderQueue;
    meshRenderer->material = fresh;
    copy = std::move(fresh);  // the copy of the frame before goes here
}

void SetRenderQueue::OnDestroy() {
    copy.reset();
}

}  // namespace behaviours
