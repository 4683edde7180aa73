// A list of handlers to call when something happens (a button click, a tween's end). A handler is
// either a plain function or a member of a component; a member handler holds its component by
// handle, so it is skipped once that component is destroyed, and when the owning object tree is
// cloned a handler whose component lies inside the tree calls the copy.
//
// Handlers run in the order they were added. A handler may add to or clear the list while it
// runs; the run goes on over the handlers present when it began.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui {

class UIHandlerList {
  public:
    void Add(std::function<void()> fn);
    // `target->*method()`, skipped once the target is gone.
    template <class T>
    void Add(T* target, void (T::*method)()) {
        AddBound(target, [method](engine::Component& c) { (static_cast<T&>(c).*method)(); });
    }
    // A handler with arguments: `call(*target)`, skipped once the target is gone.
    template <class T>
    void Add(T* target, std::function<void(T&)> call) {
        AddBound(target, [call](engine::Component& c) { call(static_cast<T&>(c)); });
    }

    void Invoke() const;
    void Clear() { entries.clear(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

  private:
    struct Entry {
        engine::Ref<engine::Component> target;  // none for a plain function
        bool bound = false;
        std::function<void()> plain;
        std::function<void(engine::Component&)> member;
    };
    void AddBound(engine::Component* target, std::function<void(engine::Component&)> call);

    std::vector<Entry> entries;
};

}  // namespace ui
