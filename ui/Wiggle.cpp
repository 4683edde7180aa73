/*
 * Swings an object's local z angle along a fading sine, computed afresh from the stored resting
 * angles each frame so no error builds up.
 */
#include "ui/Wiggle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace ui {

Wiggle* Wiggle::Shake(engine::GameObject& object) {
    Wiggle* wiggle = object.GetComponent<Wiggle>();
    if (!wiggle) wiggle = object.AddComponent<Wiggle>();
    wiggle->Play();
    return wiggle;
}

void Wiggle::Play() {
    // Captured only when idle; during a shake the current angle is mid-swing and would become the
    // new rest.
    if (!isPlaying) restAngles = transform().localEulerAngles();
    transform().SetLocalEulerAngles(restAngles);
    startTime = engine().time().unscaledTime();
    isPlaying = true;
}

void Wiggle::Update() {
    if (!isPlaying) return;
    const double t = (engine().time().unscaledTime() - startTime) / std::max(duration, 0.01f);
    if (t >= 1) {
        Stop();
        return;
    }
    // With 3 swings the first peak is at t = 1/12, where the fade leaves 11/12 of 14, about 12.8
    // degrees.
    const double swing = std::sin(2 * std::numbers::pi * swings * t) * (1 - t);
    engine::Vec3 angles = restAngles;
    angles.z += static_cast<float>(amplitude * swing);
    transform().SetLocalEulerAngles(angles);
}

void Wiggle::OnDisable() {
    Stop();
}

void Wiggle::Stop() {
    if (!isPlaying) return;
    transform().SetLocalEulerAngles(restAngles);
    isPlaying = false;
}

}  // namespace ui
