// The templates of the three frying screens, one builder each (CookingEggScreen.cpp,
// CookingBaconScreen.cpp, CookingSausageScreen.cpp), on the shared layout of
// FryingStationLayout.
#pragma once

namespace engine {
class GameObject;
}
namespace game {
class BasePanel;
}

namespace scene {

game::BasePanel* BuildCookingEgg(engine::GameObject* panelsRoot);
game::BasePanel* BuildCookingBacon(engine::GameObject* panelsRoot);
game::BasePanel* BuildCookingSausage(engine::GameObject* panelsRoot);

}  // namespace scene
