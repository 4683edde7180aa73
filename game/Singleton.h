// Base of the game's long-lived shared components (GameManager, SoundManager): one instance per
// type T, reached through T::Instance().
//
// Instance() returns the stored instance (T's handle-held CurrentInstance, so it reads as none
// once destroyed); when none is stored (or it was destroyed) it stores
// the first active T in the scene, and when the scene has none it creates an object
// "(singleton) <T>" that survives scene changes and carries a new T (whose creation hook runs at
// once). More than one T in the scene is an error line; the first one found is returned.
//
// States per T: normal, then quitting. The base destroy hook marks T as quitting for the rest of
// the run (one engine's life); from then on Instance() logs a warning and returns none. A type
// may replace the destroy hook (GameManager does).
//
// The lookup holds a per-type re-entrant lock, so a creation hook that asks for Instance() again
// does not block; the quitting test comes before the lock. T must name itself in
// `static constexpr std::string_view kTypeName`.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance();

    // Whether T has been marked as quitting in the current run.
    static bool ApplicationIsQuitting();

  protected:
    void OnDestroy() override { MarkApplicationIsQuitting(); }
    static void MarkApplicationIsQuitting();

  private:
    struct ClassState {
        std::recursive_mutex lock;
        uint64_t quittingRun = 0;  // the engine run in which T was marked as quitting; 0: never
    };
    static ClassState& State() {
        static ClassState state;
        return state;
    }
};

template <class T>
bool Singleton<T>::ApplicationIsQuitting() {
    engine::Engine* current = engine::Engine::Current();
    return current && State().quittingRun == current->RunId();
}

template <class T>
void Singleton<T>::MarkApplicationIsQuitting() {
    if (engine::Engine* current = engine::Engine::Current()) State().quittingRun = current->RunId();
}

template <class T>
T* Singleton<T>::Instance() {
    const std::string name(T::kTypeName);
    if (ApplicationIsQuitting()) {
        engine::Log::Warning(
            "[Singleton] Instance '" + name +
            "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    ClassState& state = State();
    std::lock_guard<std::recursive_mutex> hold(state.lock);
    using Current = engine::CurrentInstance<T>;
    if (T* stored = Current::Get()) return stored;

    engine::Engine* current = engine::Engine::Current();
    if (!current) {
        engine::Log::Error("game: no engine is running, so there is no singleton " + name);
        return nullptr;
    }
    engine::Scene& scene = current->scene();
    T* found = scene.FindObjectOfType<T>();
    Current::Set(found);
    if (scene.FindObjectsOfType<T>().size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopenning the scene might fix it.");
    } else if (!found) {
        engine::GameObject* holder = scene.CreateObject("(singleton) " + name);
        T* created = holder->AddComponent<T>();
        Current::Set(created);
        holder->SetSurviveSceneChanges(true);
        engine::Log::Info("[Singleton] An instance of " + name + " is needed in the scene, so '" +
                          holder->name + " (GameObject)' was created with SetSurviveSceneChanges.");
    } else {
        engine::Log::Info("[Singleton] Using instance already created: " +
                          found->gameObject()->name);
    }
    return Current::Get();
}

}  // namespace game
