// Keeps its object's renderer on a private copy of its material with `renderQueue` applied: each
// frame it copies the renderer's current material, sets the copy's render queue, gives the copy
// to the renderer and drops the copy of the frame before, so it holds exactly one copy at a time
// and the queue is applied again every frame. The renderer is the object's MeshRenderer, taken at
// start (this engine has no particle systems); without one, or without a material, it does
// nothing. On destroy it lets go of its copy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace behaviours {

class SetRenderQueue : public engine::Component {
  public:
    int renderQueue = 3000;

    engine::MeshRenderer* renderer() const { return target.Get(); }
    const engine::MaterialPtr& materialCopy() const { return copy; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::MeshRenderer> target;
    engine::MaterialPtr copy;
};

}  // namespace behaviours
