// A text label on a scene object: the text it shows. It stands in for the engine's interface
// text widget, which the logger's on-screen view and the message panel write to; when that
// widget lands, those two use it instead and this goes.
#pragma once

#include <string>

#include "engine/Component.h"

namespace services {

class TextLabel : public engine::Component {
  public:
    std::string text;
};

}  // namespace services
