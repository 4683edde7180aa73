/*
 * Restarts the listed tweens on enable, with one template serving all four tween types.
 */
#include "behaviours/NorqResetAndPlayComponents.h"

namespace behaviours {

namespace {
template <class T>
void Replay(const std::vector<engine::Ref<T>>& tweens) {
    for (const engine::Ref<T>& ref : tweens) {
        if (T* tween = ref.Get()) {
            // Without the reset, a tween stopped midway would carry on from there.
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}
}  // namespace

void NorqResetAndPlayComponents::OnEnable() {
    Replay(tweenScaleComponents);
    Replay(tweenPositionComponents);
    Replay(tweenRotationComponents);
    Replay(tweenAlphaComponents);
}

}  // namespace behaviours
