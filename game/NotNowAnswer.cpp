/*
 * Turns a press on a catcher into a wiggle of its parent plus the not-now sound.
 */
#include "game/NotNowAnswer.h"

#include "engine/physics/BoxCollider.h"
#include "game/SoundManager.h"
#include "ui/UITools.h"
#include "ui/Wiggle.h"

namespace game {

void AnswerNotNow(engine::GameObject* object) {
    if (object) ui::Wiggle::Shake(*object);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayNotNowSound();
}

NotNowAnswer* NotNowAnswer::AddCatcher(engine::GameObject* object, engine::Vec2 size) {
    engine::GameObject* catcher = ui::UITools::AddChild(object, "NotNow");
    catcher->AddComponent<engine::BoxCollider>()->size = {size.x, size.y, 0};
    return catcher->AddComponent<NotNowAnswer>();
}

void NotNowAnswer::OnPress(bool pressed) {
    // The release is ignored, so one tap gives one answer.
    if (!pressed) return;
    engine::Transform* parent = transform().parent();
    // A catcher without a parent still plays the sound.
    AnswerNotNow(parent ? &parent->gameObject() : nullptr);
}

}  // namespace game
