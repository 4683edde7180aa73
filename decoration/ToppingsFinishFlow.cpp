// The finish flow of the decoration screen: what the next button does after decorating ends.
// The eating screen (hiding itemToTurnoff, the capture at the end of the frame, the paint
// canvas, StartEating 0.1 s later) plugs in here; until it does, the plate stays as decorated.
#include "decoration/ToppingsSceneOne_Breakfast.h"
#include "engine/Log.h"

namespace decoration {

void ToppingsSceneOne_Breakfast::BeginFinish() {
    engine::Log::Info("Decoration finished with " + std::to_string(ingredients.size()) +
                      " items on the plate");
}

}  // namespace decoration
