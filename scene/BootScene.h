// The boot scene: the navigation controller with a placeholder panel for each of the seven
// screens (shown one at a time, the main menu first), the game manager, the sound manager with
// its music and loop sources, and the service hub. Screens replace the placeholder panels as
// they are built.
#pragma once

namespace engine {
class Scene;
}

namespace scene {

void BuildBootScene(engine::Scene& scene);

}  // namespace scene
