// The component of the promotion banner canvas: the canvas survives scene changes (the first
// one stays; a later copy destroys its own object), and a tap on the banner opens the promoted
// game's store page through the hub the canvas lies under.
#pragma once

#include "engine/core/Component.h"

namespace services {

class NorqCrossPromoBannerCanvasScript : public engine::Component {
  public:
    void BannerClicked();

  protected:
    void Awake() override;
};

}  // namespace services
