// The main menu's template: a big pulsing play button in the middle of the kitchen, the pan
// and the breakfast around it, rate and more-games buttons in the bottom corners.
#pragma once

namespace engine {
class GameObject;
}
namespace game {
class BasePanel;
}

namespace scene {

game::BasePanel* BuildMainMenu(engine::GameObject* panelsRoot);

}  // namespace scene
