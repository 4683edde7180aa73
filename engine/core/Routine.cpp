#include "engine/core/Routine.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Failures never cross components as exceptions; a routine that throws simply ends here.
    Log::Error("core: a routine ended with an exception");
    // Without this, a parent would keep waiting for a child that failed.
    if (finished) *finished = true;
}

void Routine::await_suspend(coro::coroutine_handle<promise_type> parent) {
    Component* owner = Scheduler::CurrentOwner();
    if (!owner) {
        Log::Error(
            "core: a routine awaited another routine outside the scheduler; the child is dropped");
        parent.promise().wait = WaitState{WaitKind::None, 0, {}};
        return;
    }
    Handle child = Release();
    auto finished = std::make_shared<bool>(false);
    child.promise().finished = finished;
    owner->engine().scheduler().Start(*owner, child);  // the owner's engine steps the child
    parent.promise().wait = WaitState{WaitKind::Predicate, 0, [finished] { return *finished; }};
}

}  // namespace engine
