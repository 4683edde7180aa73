// Base of every component that puts something on the screen (mesh renderers, the widget kit's
// pictures and labels). Each frame, for each camera whose culling mask holds the object's layer,
// the renderer calls Draw on every enabled drawable of an active object, in object creation
// order, and the drawable adds its quads or meshes to the camera's list.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;

class Drawable : public Component {
  public:
    virtual void Draw(DrawList& list, const Camera& camera) = 0;
};

}  // namespace engine
