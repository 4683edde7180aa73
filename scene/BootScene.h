// The game's one scene: the UI root with its camera (tagged "Camera", the parent of every shown
// screen), the game manager, the sound manager with its music, loop source and clips, the
// service hub, and the navigation controller in Prefabs mode with the templates of the seven
// screens (every showing is a fresh copy, so each play starts a new breakfast). The main menu is
// shown first.
//
// Pictures and sounds come from the build's data folder; a missing one shows the placeholder
// picture or leaves the sound silent, with one log line each. Every picture the built objects
// name is loaded while the scene is built, so no frame waits for a decode when a screen shows.
#pragma once

namespace engine {
class Scene;
}

namespace scene {

void BuildBootScene(engine::Scene& scene);

}  // namespace scene
