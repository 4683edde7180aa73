// The show/hide toggle of the on-screen log view. Each press moves the scrolling panel off
// screen (local position (1000, 0, 0)) or back (0, 0, 0); the enable hook presses it once, so
// the panel starts hidden. `visible` is true when the next press will hide the panel.
// Without a panel set, a press logs a warning and changes nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace services {

class NorqLogScrollViewScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scrollview;
    bool visible = true;

    void Button_ShowHideLogClicked();

  protected:
    void OnEnable() override { Button_ShowHideLogClicked(); }
};

}  // namespace services
