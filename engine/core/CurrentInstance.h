// The current instance of a type: how the engine, the audio system, the ad SDK stand-ins, a clone
// in progress and the game's long-lived components are reached without a reference.
//
// Each type T has one current-instance record, held one of two ways:
//  - A plain object is current while it lives: Enter(this) when it is made, Leave(this) when it
//    goes. The most recent entry not yet left is current, so entries left in any order (a test
//    that drops an older engine first) never leave a dangling instance behind; Get() reads as
//    none once every entry has left.
//  - A scene object or component is held by a handle: Set(object). Get() reads as none once that
//    object is destroyed (or after Set(nullptr)), until the next Set.
// A type uses one way; the choice follows from whether T is a scene Object. Main thread only.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class CurrentInstance {
  public:
    static constexpr bool kHeldByHandle = std::is_base_of_v<Object, T>;

    static T* Get() {
        if constexpr (kHeldByHandle) {
            return Held().Get();
        } else {
            std::vector<T*>& entries = Entries();
            return entries.empty() ? nullptr : entries.back();
        }
    }

    // Plain objects: `instance` becomes current until it leaves.
    static void Enter(T* instance) requires(!kHeldByHandle) { Entries().push_back(instance); }
    static void Leave(T* instance) requires(!kHeldByHandle) {
        std::vector<T*>& entries = Entries();
        auto found = std::find(entries.rbegin(), entries.rend(), instance);
        if (found != entries.rend()) entries.erase(std::next(found).base());
    }

    // Scene objects: `instance` is current until it is destroyed or replaced.
    static void Set(T* instance) requires kHeldByHandle { Held() = instance; }

    // Current for the lifetime of the scope (a clone in progress, a test's stand-in).
    class Scope {
      public:
        explicit Scope(T* instance) : entered(instance) { Enter(instance); }
        ~Scope() { Leave(entered); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        T* entered;
    };

  private:
    static std::vector<T*>& Entries() {
        static std::vector<T*> entries;
        return entries;
    }
    static Ref<T>& Held() {
        static Ref<T> held;
        return held;
    }
};

}  // namespace engine
