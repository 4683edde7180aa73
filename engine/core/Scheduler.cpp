/*
 * Runs delayed callbacks and coroutines on behalf of components. Start wraps a coroutine handle in
 * an entry and passes it to Resume, which runs it to its next suspension, then either destroys the
 * finished frame or has Register store the entry with its wait. A later pass in ResumeWhere moves
 * the ready entries from routines to inFlight and feeds them to Resume again. The scheduler owns
 * the handles, so an entry dropped with a live handle must have that handle destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {
Component*& CurrentOwnerSlot() {
    static Component* owner = nullptr;
    return owner;
}

bool OwnerAlive(const Ref<Component>& owner) {
    Component* c = owner.Get();
    return c && !c->IsRemoved();
}

// Makes `owner` the current routine owner for the lifetime of the scope.
class OwnerScope {
  public:
    explicit OwnerScope(Component* owner) : previous(CurrentOwnerSlot()) {
        CurrentOwnerSlot() = owner;
    }
    // Restoring the saved owner, not null, lets scopes nest: a routine that starts another
    // component's routine has its own owner current again once that one suspends.
    ~OwnerScope() { CurrentOwnerSlot() = previous; }

  private:
    Component* previous;
};
}  // namespace

Component* Scheduler::CurrentOwner() {
    return CurrentOwnerSlot();
}

Scheduler::~Scheduler() {
    for (auto& s : routines)
        if (s.handle) s.handle.destroy();
    for (auto& s : inFlight)
        if (s.handle) s.handle.destroy();
}

void Scheduler::AddCallback(Component& owner, std::function<void()> callback, double delaySeconds) {
    callbacks.push_back(
        {Ref<Component>(&owner), time.time() + delaySeconds, nextOrder++, std::move(callback)});
}

void Scheduler::CancelCallbacks(const Component& owner) {
    ObjectId id = owner.Id();
    std::erase_if(callbacks, [id](const TimedCallback& c) { return c.owner.Id() == id; });
}

bool Scheduler::HasCallbacks(const Component& owner) const {
    ObjectId id = owner.Id();
    return std::any_of(callbacks.begin(), callbacks.end(),
                       [id](const TimedCallback& c) { return c.owner.Id() == id; });
}

// Due entries move to a local list before any of them runs, so a callback that adds another, even
// with zero delay, leaves it for the next call. Equal due times run in the order they were added.
void Scheduler::RunDueCallbacks() {
    double now = time.time() + Time::kEpsilon;
    std::vector<TimedCallback> due;
    std::erase_if(callbacks, [&](TimedCallback& c) {
        if (c.due > now) return false;
        due.push_back(std::move(c));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const TimedCallback& a, const TimedCallback& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The owner is checked right before its call because an earlier callback in this loop may have
    // removed it.
    for (TimedCallback& c : due)
        if (OwnerAlive(c.owner)) c.callback();
}

void Scheduler::Start(Component& owner, Routine::Handle handle) {
    Suspended entry{Ref<Component>(&owner), handle, WaitKind::None, 0, {}, nextOrder++};
    Resume(std::move(entry));
}

void Scheduler::Register(Suspended entry) {
    WaitState& wait = entry.handle.promise().wait;
    entry.kind = wait.kind;
    entry.predicate = std::move(wait.predicate);
    if (wait.kind == WaitKind::ScaledSeconds) entry.deadline = time.time() + wait.seconds;
    if (wait.kind == WaitKind::RealSeconds) entry.deadline = time.unscaledTime() + wait.seconds;
    // Cleared only after the kind, predicate and seconds were taken, so the next suspension starts
    // from a blank wait.
    wait = WaitState{};
    routines.push_back(std::move(entry));
}

void Scheduler::Resume(Suspended entry) {
    if (!OwnerAlive(entry.owner)) {
        entry.handle.destroy();
        return;
    }
    {
        OwnerScope scope(entry.owner.Get());
        entry.handle.resume();
    }
    if (entry.handle.done()) {
        entry.handle.destroy();
        return;
    }
    Register(std::move(entry));
}

bool Scheduler::Ready(const Suspended& s) const {
    switch (s.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::ScaledSeconds:
            return time.time() + Time::kEpsilon >= s.deadline;
        case WaitKind::RealSeconds:
            return time.unscaledTime() + Time::kEpsilon >= s.deadline;
        case WaitKind::Predicate:
            return !s.predicate || s.predicate();
        case WaitKind::EndOfFrame:
            // Held back here: ResumeWhere(true) tests for this kind directly, without calling
            // Ready.
            return false;
    }
    return false;
}

void Scheduler::ResumeWhere(bool endOfFrame) {
    // Pick the ready routines first; routines that suspend again while these run wait for the
    // next pass.
    // The picked entries stay reachable through `inFlight` so that StopRoutines can cancel the
    // ones not yet run.
    std::vector<Suspended> keep;
    inFlight.clear();
    for (Suspended& s : routines) {
        bool ready = endOfFrame ? s.kind == WaitKind::EndOfFrame : Ready(s);
        (ready ? inFlight : keep).push_back(std::move(s));
    }
    routines = std::move(keep);
    for (size_t i = 0; i < inFlight.size(); ++i) {
        if (!inFlight[i].handle) continue;
        Suspended entry = std::move(inFlight[i]);
        // Emptied before the resume, so that a routine calling StopRoutines for its own owner does
        // not have its running frame destroyed under it.
        inFlight[i].handle = {};
        Resume(std::move(entry));
    }
    inFlight.clear();
}

void Scheduler::ResumeReadyRoutines() {
    ResumeWhere(false);
}

void Scheduler::ResumeEndOfFrameRoutines() {
    ResumeWhere(true);
}

void Scheduler::StopRoutines(const Component& owner) {
    ObjectId id = owner.Id();
    auto stop = [id](Suspended& s) {
        if (!s.handle || s.owner.Id() != id) return false;
        s.handle.destroy();
        s.handle = {};
        return true;
    };
    std::erase_if(routines, stop);
    // Entries here are emptied but not erased, because ResumeWhere may be walking this vector by
    // index; it skips empty handles.
    for (Suspended& s : inFlight) stop(s);
}

}  // namespace engine
