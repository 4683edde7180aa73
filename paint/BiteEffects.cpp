#include "paint/BiteEffects.h"

namespace paint {

void PlayBiteEffects(const engine::Ref<engine::GameObject>& popup) {
    // CALL SITE: SoundManager::Instance()->PlayEatingSound() once the sound manager is in game/.
    // CALL SITE: the popup's ui::TweenScale (delay 0, PlayReverse) once the widget kit is in ui/.
    (void)popup;
}

}  // namespace paint
