// The button bar of a screen: the menu button in the top-left corner slides home, replay and
// sound out below it, down the screen's left edge, and back in; no screen puts a target of its
// own in that column, so the slid-out buttons never cover a step. Home pops back to the main menu,
// replay starts a new breakfast at the egg station, sound mutes or unmutes the music and effects
// (the look follows GameManager::isSoundPaused). The menu button is unlocked again when the slide
// has ended. Back and next buttons are left out: the screens have their own next buttons and the
// phone's back key goes back.
#pragma once

namespace engine {
class GameObject;
}
namespace game {
class BasePanel;
class BaseButtonsMenu;
}  // namespace game

namespace scene {

game::BaseButtonsMenu* AddButtonBar(engine::GameObject* panelObject, game::BasePanel* panel);

}  // namespace scene
