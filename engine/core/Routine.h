// Resumable routines as C++20 coroutines. A function returning Routine may co_await:
//   WaitForSeconds{s}         s seconds of scaled time (waits while the time scale is 0)
//   WaitForSecondsRealtime{s} s seconds of unscaled time
//   WaitForEndOfFrame{}       the end of the current frame, after it is drawn
//   WaitUntil{predicate}      the first frame in which predicate() is true
//   WaitForRequest{request}   a web request (anything with IsDone()) being done
//   another Routine           that routine running to its end
// Component::StartRoutine runs it at once up to its first wait; the frame loop resumes it. A
// routine dies with its component (destroyed) or its object (deactivated): its frame is destroyed
// without being resumed.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include "engine/core/Coroutine.h"

namespace engine {

enum class WaitKind { None, ScaledSeconds, RealSeconds, EndOfFrame, Predicate };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // relative while pending; the scheduler turns it into a deadline
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::shared_ptr<bool> finished;  // set when a parent routine waits for this one
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {
            if (finished) *finished = true;
        }
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine from another routine: the child is started under the same owner and
    // the parent waits until it has finished.
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
template <WaitKind K>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitState{K, seconds, {}};
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds : detail::TimedWait<WaitKind::ScaledSeconds> {
    explicit WaitForSeconds(double s) : TimedWait{s} {}
};
struct WaitForSecondsRealtime : detail::TimedWait<WaitKind::RealSeconds> {
    explicit WaitForSecondsRealtime(double s) : TimedWait{s} {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitState{WaitKind::EndOfFrame, 0, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitState{WaitKind::Predicate, 0, predicate};
    }
    void await_resume() const noexcept {}
};

template <class Request>
WaitUntil WaitForRequest(std::shared_ptr<Request> request) {
    return WaitUntil{[request] { return !request || request->IsDone(); }};
}

}  // namespace engine
