/*
 * Takes the player back one screen through the navigation controller; without a controller the
 * press does nothing.
 */
#include "game/BasePanel.h"

#include "game/GameNavigationController.h"

namespace game {

void BasePanel::BackBtnPressed() {
    if (GameNavigationController* controller = GameNavigationController::Instance())
        controller->PopMenu();
}

}  // namespace game
