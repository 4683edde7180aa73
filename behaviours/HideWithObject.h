// Hides its own object as soon as the watched object is hidden (or gone): a hint that points at
// a button leaves with it. Checked after the frame's updates (LateUpdate), so a button hidden by
// a tap handler takes the hint along before that frame is drawn, and a picture taken of the
// screen at the end of the frame has no hint in it. Without a watched object it hides at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace behaviours {

class HideWithObject : public engine::Component {
  public:
    engine::Ref<engine::GameObject> watched;

  protected:
    void LateUpdate() override;
};

}  // namespace behaviours
