// Pending work of components: timed callbacks and suspended routines, each registered under its
// owner's handle. The frame loop asks for due callbacks, then ready routines, and at the end of the
// frame for routines waiting for it. Work whose owner is gone is dropped without running.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void AddCallback(Component& owner, std::function<void()> callback, double delaySeconds);
    void CancelCallbacks(const Component& owner);
    bool HasCallbacks(const Component& owner) const;

    // Takes the routine, runs it to its first wait and keeps it if it is not finished.
    void Start(Component& owner, Routine::Handle routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines.size(); }

    void RunDueCallbacks();
    void ResumeReadyRoutines();
    void ResumeEndOfFrameRoutines();

    // The routine being resumed now (its owner adopts child routines).
    static Component* CurrentOwner();

  private:
    struct TimedCallback {
        Ref<Component> owner;
        double due;
        uint64_t order;
        std::function<void()> callback;
    };
    struct Suspended {
        Ref<Component> owner;
        Routine::Handle handle;
        WaitKind kind;
        double deadline;
        std::function<bool()> predicate;
        uint64_t order;
    };

    // Resumes one routine and keeps it if it suspended again.
    void Resume(Suspended entry);
    void Register(Suspended entry);
    bool Ready(const Suspended& s) const;
    void ResumeWhere(bool endOfFrame);

    const Time& time;
    std::vector<TimedCallback> callbacks;
    std::vector<Suspended> routines;
    std::vector<Suspended> inFlight;  // picked for the pass that is running
    uint64_t nextOrder = 0;
};

}  // namespace engine
