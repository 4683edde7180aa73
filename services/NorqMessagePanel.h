// The message popup's panel: the hub shows the popup and hands it a title and a message, which
// go into the two labels; the OK button asks the hub to hide the popup (the hub the panel lies
// under, so that it reaches no global). A label that is not set is skipped.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UILabel.h"

namespace services {

class NorqMessagePanel : public engine::Component {
  public:
    engine::Ref<ui::UILabel> text_title;
    engine::Ref<ui::UILabel> text_message;

    void ShowMessage(std::string_view p_title, std::string_view p_message);
    void Button_OkayClicked();
};

}  // namespace services
