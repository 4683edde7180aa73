/*
 * Eases an object to its target and then tells its handlers. Begin sets up and enables the
 * component; Update moves it each frame and disables it on arrival.
 */
#include "ui/SpringPanel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/UIPanel.h"

namespace ui {

SpringPanel* SpringPanel::current = nullptr;

SpringPanel* SpringPanel::Begin(engine::GameObject& object, engine::Vec3 target, float strength) {
    SpringPanel* spring = object.GetComponent<SpringPanel>();
    if (!spring) spring = object.AddComponent<SpringPanel>();
    spring->target = target;
    spring->strength = strength;
    spring->SetEnabled(true);
    return spring;
}

void SpringPanel::Update() {
    float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    engine::Vec3 before = transform().localPosition;
    // The exponential makes the pace independent of the frame rate: two half steps leave the same
    // rest as one whole. With strength 8 and dt 1/60 the share is about 0.125, so 400 units away
    // moves about 50.
    engine::Vec3 after = before + (target - before) * (1 - std::exp(-strength * dt));
    bool arrived = (target - after).Length() < stopDistance;
    if (arrived) after = target;

    if (UIPanel* panel = gameObject()->GetComponent<UIPanel>())
        panel->MoveBy(after - before);
    else
        transform().localPosition = after;

    if (arrived) {
        transform().localPosition = target;  // exact, whatever the float sums gave
        // Disabled before the handlers run, so a handler that calls Begin again leaves the spring
        // enabled.
        SetEnabled(false);
        SpringPanel* previous = current;
        current = this;
        onFinished.Invoke();
        current = previous;
    }
}

}  // namespace ui
