/*
 * Multiplies alphas up the parent chain: 0.5 under a 0.5 panel gives 0.25. Only the final product
 * is clamped, not each factor.
 */
#include "ui/UIRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace ui {

float UIRect::FinalAlpha() const {
    float result = alpha;
    for (engine::GameObject* object = gameObject()->parent(); object; object = object->parent())
        if (const UIRect* rect = object->GetComponent<UIRect>()) result *= rect->alpha;
    return std::clamp(result, 0.0f, 1.0f);
}

}  // namespace ui
