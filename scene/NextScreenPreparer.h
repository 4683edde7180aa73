// Gets the next screen's first frame ready while this one shows: a while after its screen starts
// (delayFrames), it has the renderer prepare the drawing of the template of the screen that
// comes next (Renderer::PrepareDrawing), once. The prepared stretched copies stay a couple of
// seconds undrawn (RenderDevice::kPreparedFrames); a player who stays longer finds them gone and
// the next screen's first frame draws as without them. Nothing happens without a renderer or a
// template for that screen.
#pragma once

#include "engine/core/Component.h"
#include "game/GameState.h"

namespace scene {

class NextScreenPreparer : public engine::Component {
  public:
    game::GameState next = game::GameState::MainMenu;
    int delayFrames = 30;

  protected:
    void Update() override;

  private:
    int framesShown = 0;
    bool prepared = false;
};

}  // namespace scene
