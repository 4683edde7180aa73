/*
 * Plays the sound, then clones the template, moves the clone onto the target and shows it.
 */
#include "game/Praise.h"

#include "game/SoundManager.h"
#include "ui/UITools.h"

namespace game {

engine::GameObject* Praise(const engine::Ref<engine::GameObject>& sparkle, engine::GameObject* over,
                           engine::GameObject* parent) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySparkleSound();
    if (!sparkle || !over) return nullptr;
    if (!parent) {
        // A template without a parent puts the copy under `over` itself.
        engine::Transform* own = sparkle->transform().parent();
        parent = own ? &own->gameObject() : over;
    }
    engine::GameObject* copy = ui::UITools::AddChild(parent, *sparkle);
    if (!copy) return nullptr;
    // Moved before activation, so the sparkle does not start at the template's place.
    copy->transform().SetPosition(over->transform().position());
    copy->SetActive(true);
    return copy;
}

}  // namespace game
