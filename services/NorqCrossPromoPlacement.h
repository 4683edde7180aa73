// A component for any screen object: the promotion of another game is shown while the object
// is enabled and asked to hide when it is disabled.
#pragma once

#include "engine/core/Component.h"

namespace services {

class NorqCrossPromoPlacement : public engine::Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace services
