/*
 * Steps an index through the frame names, using the component's enabled flag as the play state.
 * Update waits for the due time in mUpdate, moves the index by one and calls UpdateSprite, which
 * shows the frame and sets the next due time.
 */
#include "behaviours/SpriteAnimation.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/UISprite.h"

namespace behaviours {

double SpriteAnimation::Now() const {
    const engine::Time& time = engine().time();
    return ignoreTimeScale ? time.unscaledTime() : time.time();
}

void SpriteAnimation::Play() {
    if (frames.empty()) return;
    if (!enabled() && !loop) {
        // Only a finished run is rewound: with 4 frames playing forwards, a stop at index 3 gives
        // next 4 and restarts at 0, while a pause at index 1 resumes there.
        int next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        if (next < 0 || next >= FramesCount()) mIndex = framerate < 0 ? FramesCount() - 1 : 0;
    }
    SetEnabled(true);
}

void SpriteAnimation::Pause() {
    SetEnabled(false);
}

void SpriteAnimation::ResetToBeginning() {
    mIndex = framerate < 0 ? FramesCount() - 1 : 0;
    UpdateSprite();
}

void SpriteAnimation::Start() {
    Play();
}

void SpriteAnimation::Update() {
    if (frames.empty()) {
        SetEnabled(false);
        return;
    }
    if (framerate == 0) return;
    double t = Now();
    if (mUpdate < t) {
        mUpdate = static_cast<float>(t);
        int next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        if (!loop && (next < 0 || next >= FramesCount())) {
            SetEnabled(false);
            return;
        }
        mIndex = RepeatIndex(next, FramesCount());
        UpdateSprite();
    }
}

void SpriteAnimation::UpdateSprite() {
    if (!target) target = gameObject()->GetComponent<ui::UISprite>();
    if (!target) {
        SetEnabled(false);
        return;
    }
    // The due time counts from now, so a late update still advances a single frame instead of
    // catching up; 20 frames per second gives 0.05 seconds.
    if (framerate != 0)
        mUpdate = static_cast<float>(Now() + std::fabs(1.0 / static_cast<double>(framerate)));
    if (mIndex >= 0 && mIndex < FramesCount()) target->spriteName = frames[mIndex];
}

int SpriteAnimation::RepeatIndex(int val, int max) {
    if (max < 1) return 0;
    int wrapped = val % max;
    // The remainder keeps the sign of val: -1 % 4 is -1, which becomes 3.
    return wrapped < 0 ? wrapped + max : wrapped;
}

}  // namespace behaviours
