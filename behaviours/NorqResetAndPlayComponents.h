// Replays its object's listed tweens from their beginning every time the object is shown: on
// each enable, for the scale, position, rotation and alpha lists in that order and each list in
// its order, the tween is reset to its beginning and played forward. Entries whose tween is gone
// are skipped; empty lists are fine.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"

namespace behaviours {

class NorqResetAndPlayComponents : public engine::Component {
  public:
    std::vector<engine::Ref<ui::TweenScale>> tweenScaleComponents;
    std::vector<engine::Ref<ui::TweenPosition>> tweenPositionComponents;
    std::vector<engine::Ref<ui::TweenRotation>> tweenRotationComponents;
    std::vector<engine::Ref<ui::TweenAlpha>> tweenAlphaComponents;

  protected:
    void OnEnable() override;
};

}  // namespace behaviours
