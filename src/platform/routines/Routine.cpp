#include "platform/routines/Routine.h"

#include "platform/routines/RoutineState.h"

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    // The runner always resumes the innermost routine of a chain, so linking
    // the child is enough: the runner sees it and gives it its first step.
    awaiting.promise().wait = Wait{Wait::Kind::Routine};
    awaiting.promise().child = handle_;
    handle_.promise().parent = awaiting;
}

void Routine::await_resume() const {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && state->running;
}

}  // namespace platform
