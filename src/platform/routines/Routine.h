#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class Object;

/// What a routine waits for before its next step.
struct Wait {
    enum class Kind { Frame, PhysicsStep, Seconds, RealSeconds, Until, Routine } kind = Kind::Frame;
    double seconds = 0.0;
};

struct RoutineState;

/// A resumable routine: a C++20 coroutine that yields waits.
///
///     Routine Blink() {
///         for (;;) { Toggle(); co_await Seconds(0.5f); }
///     }
///
/// A routine does nothing until a runner starts it (`Scheduler::Run` or
/// `Component::StartRoutine`); its first step then runs inside that call.
/// A routine may `co_await` another routine, which runs to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine runs it to its end as part of the awaiting one; its
    // first step runs at once, and an exception it ends with is rethrown here.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const;

private:
    Handle handle_;
};

struct Routine::promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;   ///< nested routine running on our behalf
    std::coroutine_handle<promise_type> parent;  ///< routine awaiting us
    std::exception_ptr exception;
    std::function<bool()> until;  ///< for Wait::Kind::Until

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
};

struct WaitAwaiter {
    Wait wait;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine) noexcept {
        routine.promise().wait = wait;
        routine.promise().until = until;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
inline WaitAwaiter NextFrame() {
    return {Wait{Wait::Kind::Frame}, {}};
}
/// Waits until the next physics step.
inline WaitAwaiter NextPhysicsStep() {
    return {Wait{Wait::Kind::PhysicsStep}, {}};
}
/// Waits this many seconds of scaled game time.
inline WaitAwaiter Seconds(double seconds) {
    return {Wait{Wait::Kind::Seconds, seconds}, {}};
}
/// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaiter RealSeconds(double seconds) {
    return {Wait{Wait::Kind::RealSeconds, seconds}, {}};
}
/// Waits until `condition` holds; tested once a frame.
inline WaitAwaiter Until(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Until}, std::move(condition)};
}

/// Tells whether a started routine is still running. Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const std::shared_ptr<RoutineState>& state) : state_(state) {}
    bool IsRunning() const;
    explicit operator bool() const { return static_cast<bool>(state_.lock()); }
    bool Empty() const { return state_.expired(); }
    void Reset() { state_.reset(); }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace platform
