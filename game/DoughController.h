// Grows an object on contact: each time an object named like `colName` enters this object's
// trigger, it is scaled up by 0.1 (over 1 second, towards z 0) until its x scale reaches 1.5;
// the entry after that disables its collider and sends "ToolApplyDone" to `objToNotify`.
// The notification needs no receiver: it is delivered to every component of objToNotify that
// implements DoughController::Receiver, and nothing happens when none does (no component of the
// game does). Objects with other names are ignored. The entering object's scale is the only
// state.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class DoughController : public engine::Component {
  public:
    static constexpr std::string_view kDoneMessage = "ToolApplyDone";
    static constexpr float kFullScale = 1.5f;

    // A component that wants the notification implements this.
    class Receiver {
      public:
        virtual ~Receiver() = default;
        virtual void OnMessage(std::string_view message) = 0;
    };

    engine::Ref<engine::GameObject> colName;
    engine::Ref<engine::GameObject> objToNotify;

  protected:
    void OnTriggerEnter(engine::Collider& col) override;
};

}  // namespace game
