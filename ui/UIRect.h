// Base of everything in the widget tree that has an alpha: widgets and panels. The alpha that is
// drawn is the rect's own alpha times the alpha of the nearest rect on each ancestor object, so
// fading a panel or a parent widget fades everything under it.
#pragma once

#include "engine/Component.h"

namespace ui {

class UIRect : public engine::Component {
public:
    float alpha = 1;

    // Own alpha times the alpha of the first rect on every ancestor object, clamped to 0..1.
    float FinalAlpha() const;
};

}  // namespace ui
