// Ref<T>: a handle to a scene object or component that reads as none once its target is gone.
// "None or destroyed" is one check: `if (ref)` or `ref.Get() == nullptr`. Copying a Ref while a
// tree is being cloned points it at the copy when its target lies inside the copied tree.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) : id(Remapped(other.id)) {}
    Ref& operator=(const Ref& other) {
        id = other.id;
        return *this;
    }

    T* Get() const {
        Object* object = ObjectTable::Resolve(id);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId Id() const { return id; }

  private:
    static ObjectId Remapped(ObjectId original) {
        const CloneContext* context = CloneContext::Current();
        return context ? context->Map(original) : original;
    }
    ObjectId id;
};

}  // namespace engine
