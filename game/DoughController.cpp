/*
 * Enlarges a matching object by one step per trigger entry, then retires it with a message.
 */
#include "game/DoughController.h"

#include "engine/physics/Collider.h"
#include "ui/TweenScale.h"

namespace game {

void DoughController::OnTriggerEnter(engine::Collider& col) {
    engine::GameObject* entering = col.gameObject();
    if (!entering || !colName || entering->name != colName->name) return;
    engine::Vec3 scale = entering->transform().localScale;
    // Only x is tested. From 1.2 the tween aims at 1.3; an entry during that second starts from
    // the in-between scale.
    if (scale.x < kFullScale) {
        ui::TweenScale::Begin(*entering, 1.0f, {scale.x + 0.1f, scale.y + 0.1f, 0});
        return;
    }
    col.SetEnabled(false);
    if (!objToNotify) return;
    for (const auto& component : objToNotify->Components())
        if (auto* receiver = dynamic_cast<Receiver*>(component.get()))
            receiver->OnMessage(kDoneMessage);
}

}  // namespace game
