// Gives its object's MeshRenderer a material of its own: at creation it replaces the renderer's
// material by a copy (same shader, textures and colour). Copies of a scene template share their
// renderer's material with the template; an object whose code changes its material's textures
// (the eating canvas) needs this so that one copy's picture never shows on the next copy. Put it
// before the components that read the material at creation. Without a renderer or a material it
// does nothing.
#pragma once

#include "engine/core/Component.h"

namespace behaviours {

class OwnMaterial : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace behaviours
