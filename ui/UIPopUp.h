// What stands on top of a screen and can take the back key: put it on the root object of a
// pop-up (the grown-ups' gate, the consent question, an item window, a message). While its
// object is active in the hierarchy and the component enabled, the pop-up stands on top of the
// screens of its scene; the one shown last is the topmost. The back key goes to the topmost
// pop-up first (TakeBack): its `onBack` handlers run, which close it as its own close button
// would. A pop-up with no handlers waits for its own answer: Back is taken and nothing moves.
// Only when nothing stands on top does the back key reach the screens (the navigation).
//
// The pop-ups shown are kept in the order they were shown, by handle: a destroyed one drops
// out. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "ui/UIHandlerList.h"

namespace engine {
class Scene;
}

namespace ui {

class UIPopUp : public engine::Component {
  public:
    // Run by the back key while this pop-up is the topmost; empty: Back leaves it up.
    UIHandlerList onBack;

    // The pop-up of `scene` shown last and still up (none when nothing stands on top).
    static UIPopUp* Topmost(const engine::Scene& scene);
    // How many pop-ups of `scene` are up.
    static int ShownCount(const engine::Scene& scene);
    // The back key: handed to the topmost pop-up of `scene`; false when nothing stands on top
    // (the key is the screens').
    static bool TakeBack(const engine::Scene& scene);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui
