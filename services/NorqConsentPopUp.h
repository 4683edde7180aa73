// The consent pop-up's component: while the pop-up is shown it is modal, so a tap on one of its
// answers never also reaches a game button beneath it. Enabling it switches off every other
// press router (UIEventSystem) in the scene; disabling it switches back on the ones it switched
// off. The pop-up's own router is the one whose event mask is `ownEventMask`.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui {
class UIEventSystem;
}

namespace services {

class NorqConsentPopUp : public engine::Component {
  public:
    int ownEventMask = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<engine::Ref<ui::UIEventSystem>> silenced;
};

}  // namespace services
