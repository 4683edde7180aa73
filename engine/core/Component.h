// Base of every component. A component overrides only the hooks it needs; the scene calls them
// with these rules:
//  - Awake (creation) once, the first time its object is active in the hierarchy (at once when
//    added to an active object), even when the component itself is disabled.
//  - OnEnable each time it becomes enabled while its object is active in the hierarchy; OnDisable
//    is its mirror and also runs before OnDestroy.
//  - Start once, in the start phase of the first frame that begins with it enabled and active,
//    before its first Update.
//  - Update / LateUpdate every frame while enabled and active, once started.
//  - OnDestroy when it or its object is destroyed (only if Awake ran).
// Timed callbacks (Invoke) and routines (StartRoutine) are owned by the component: destroying it
// cancels both; deactivating its object ends its routines.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class Engine;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return owningObject; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool IsRemoved() const { return removed; }

    // Runs `method` after `delaySeconds` of scaled time, in the first frame whose time reaches it.
    template <class T>
    void Invoke(void (T::*method)(), double delaySeconds) {
        T* self = static_cast<T*>(this);
        ScheduleCallback([self, method] { (self->*method)(); }, delaySeconds);
    }
    void InvokeFunction(std::function<void()> callback, double delaySeconds) {
        ScheduleCallback(std::move(callback), delaySeconds);
    }
    void CancelInvoke();
    bool IsInvoking() const;

    // Runs the routine at once up to its first wait; it is resumed by the frame loop.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

  protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

  private:
    friend class GameObject;
    friend class Scene;

    void ScheduleCallback(std::function<void()> callback, double delaySeconds);

    GameObject* owningObject = nullptr;
    Cloner cloner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableDelivered = false;  // OnEnable ran and its OnDisable has not yet
    bool removed = false;          // destroyed; the object drops it at the end of the frame
};

}  // namespace engine
