// The templates of the toaster, plate-selection and decoration screens (ToasterScreen.cpp,
// PlateSelectionScreen.cpp, DecorationScreen.cpp).
#pragma once

namespace engine {
class GameObject;
}
namespace game {
class BasePanel;
}

namespace scene {

game::BasePanel* BuildToaster(engine::GameObject* panelsRoot);
game::BasePanel* BuildPlateSelection(engine::GameObject* panelsRoot);
game::BasePanel* BuildDecoration(engine::GameObject* panelsRoot);

}  // namespace scene
