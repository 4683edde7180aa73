/*
 * Copies the hub's title and message into whichever labels are set, and passes OK to the hub found
 * through the panel's parents; without one, OK does nothing.
 */
#include "services/NorqMessagePanel.h"

#include <string>

#include "services/NorqUtilities.h"

namespace services {

void NorqMessagePanel::ShowMessage(std::string_view p_title, std::string_view p_message) {
    if (ui::UILabel* title = text_title.Get()) title->text = std::string(p_title);
    if (ui::UILabel* message = text_message.Get()) message->text = std::string(p_message);
}

void NorqMessagePanel::Button_OkayClicked() {
    if (NorqUtilities* hub = gameObject()->GetComponentInParent<NorqUtilities>())
        hub->HideMessagePopUp();
}

}  // namespace services
