/*
 * Links a component to its scene and engine through its owning object, and tracks its enabled
 * state. Timers and routines are not kept here: each call goes to the engine's scheduler with this
 * component as owner. The engine is reached through the object, so those calls check owningObject
 * first.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Of this class's own fields only these two carry over; the copy has no object yet and no hook
// counted as delivered.
Component::Component(const Component& other)
    : Object(other), cloner(other.cloner), isEnabled(other.isEnabled) {}

Transform& Component::transform() const {
    return owningObject->transform();
}

Engine& Component::engine() const {
    return owningObject->scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && !removed && owningObject && owningObject->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    if (!owningObject || removed || !owningObject->activeInHierarchy()) return;
    // The flag changes before the hook runs, so a hook that calls SetEnabled again sees the right
    // state and the two hooks stay paired.
    if (value && !enableDelivered) {
        enableDelivered = true;
        OnEnable();
    } else if (!value && enableDelivered) {
        enableDelivered = false;
        OnDisable();
    }
}

void Component::ScheduleCallback(std::function<void()> callback, double delaySeconds) {
    if (removed || !owningObject) return;
    engine().scheduler().AddCallback(*this, std::move(callback), delaySeconds);
}

void Component::CancelInvoke() {
    if (owningObject) engine().scheduler().CancelCallbacks(*this);
}

bool Component::IsInvoking() const {
    return owningObject && engine().scheduler().HasCallbacks(*this);
}

void Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return;
    if (removed || !owningObject || !owningObject->activeInHierarchy()) {
        Log::Warning("core: StartRoutine on an inactive or destroyed component of '" +
                     (owningObject ? owningObject->name : std::string("?")) + "' ignored");
        return;
    }
    engine().scheduler().Start(*this, routine.Release());
}

void Component::StopAllRoutines() {
    if (owningObject) engine().scheduler().StopRoutines(*this);
}

}  // namespace engine
