/*
 * Steps C++20 coroutines from two ticks, one for frames and one for physics steps. Start takes
 * over the coroutine frame, lists its state and runs the first step; later ticks ask Ready whether
 * the innermost routine's wait is over and let Advance resume it. Stopping marks a state and frees
 * its frame when it can, while Sweep takes marked states off the list once no loop is walking it.
 */
#include "platform/routines/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/routines/RoutineState.h"

namespace platform {
namespace {

Routine::Handle Leaf(Routine::Handle root) {
    while (root.promise().child) root = root.promise().child;
    return root;
}

void LogFailure(const char* what) {
    Log::Error(std::string("A routine failed and was stopped: ") + what);
}

Routine DelayedCall(double seconds, std::function<void()> action) {
    co_await Seconds(seconds);
    action();
}

}  // namespace

struct Scheduler::Impl {
    const Time* clock = nullptr;
    Time last;
    std::vector<std::shared_ptr<RoutineState>> routines;
    int iterating = 0;

    // Advance stamps steps from this time while Ready compares them with the time given to Tick,
    // so a clock must show the same frame and physics counts as that argument.
    const Time& Now() const { return clock ? *clock : last; }

    RoutineHandle Start(const Object* owner, Routine routine) {
        if (!routine.Valid() || (owner && !owner->IsAlive())) return {};
        auto state = std::make_shared<RoutineState>();
        state->root = routine.Release();
        state->owner = owner;
        if (owner) state->ownerLifetime = owner->LifetimeToken();
        routines.push_back(state);
        RoutineHandle handle(state);
        Advance(state);
        Sweep();
        return handle;
    }

    // Ends a routine. Its frame goes at once unless the routine is on the
    // call stack, in which case the step in progress ends it at its next wait.
    static void Stop(RoutineState& state) {
        state.running = false;
        // The handle is cleared before the frame is destroyed, because locals going out of scope
        // may call Stop again and must find no frame left.
        if (!state.inStep && state.root) std::exchange(state.root, nullptr).destroy();
    }

    void Advance(const std::shared_ptr<RoutineState>& keep) {
        // A routine that kills itself can be swept off the list mid-step; the caller's shared
        // pointer keeps this state alive until the step returns.
        RoutineState& state = *keep;
        const Time& now = Now();
        if (now.inPhysicsStep)
            state.lastPhysicsStep = now.physicsStepCount;
        else
            state.lastFrameStep = now.frameCount;
        state.inStep = true;
        Resume(Leaf(state.root));
        state.inStep = false;
        if (!state.running || state.root.done()) {
            // A child's exception is rethrown in the routine that awaited it, so one that nobody
            // caught ends up in the root. One from a routine killed during this step goes
            // unreported.
            if (state.running && state.root.promise().exception) Report(state.root.promise().exception);
            Stop(state);
            return;
        }
        // Timed waits count from the step that began them, not from the previous deadline: a 0.5 s
        // wait due at 10.5 but stepped at 10.52 is followed by one ending at 11.02.
        const Wait& wait = Leaf(state.root).promise().wait;
        if (wait.kind == Wait::Kind::Seconds)
            state.deadline = now.time + wait.seconds;
        else if (wait.kind == Wait::Kind::RealSeconds)
            state.deadline = now.unscaledTime + wait.seconds;
    }

    // Runs the chain from its innermost routine until one of them waits: a
    // newly awaited child gets its first step at once, and a finished child
    // hands control back to the routine that awaited it.
    static void Resume(Routine::Handle routine) {
        for (;;) {
            routine.resume();
            auto& promise = routine.promise();
            if (!routine.done()) {
                if (!promise.child) return;
                routine = promise.child;
                continue;
            }
            if (!promise.parent) return;
            routine = promise.parent;
            // Unlinked before the parent resumes, since that may destroy the child's frame and
            // Leaf would then follow a dead handle.
            routine.promise().child = nullptr;
        }
    }

    static void Report(const std::exception_ptr& exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            LogFailure(error.what());
        } catch (...) {
            LogFailure("unknown exception");
        }
    }

    static bool Ready(RoutineState& state, const Time& time, bool physics) {
        auto& promise = Leaf(state.root).promise();
        if (promise.wait.kind == Wait::Kind::PhysicsStep) return physics && state.lastPhysicsStep != time.physicsStepCount;
        // A routine that already stepped in frame 7, perhaps on being started, waits for frame 8
        // even if its time is up.
        if (physics || state.lastFrameStep == time.frameCount) return false;
        switch (promise.wait.kind) {
            case Wait::Kind::Frame:
                return true;
            case Wait::Kind::Seconds:
                return time.time >= state.deadline;
            case Wait::Kind::RealSeconds:
                return time.unscaledTime >= state.deadline;
            case Wait::Kind::Until:
                return !promise.until || promise.until();
            default:
                return false;
        }
    }

    void Tick(const Time& time, bool physics) {
        if (!clock) last = time;
        ++iterating;
        // Routines started during the loop have had their first step already; the fixed count
        // leaves them for the next tick.
        const std::size_t count = routines.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto state = routines[i];
            if (!state->running || state->inStep) continue;
            // The owner pointer may dangle by now, so only the shared lifetime token is asked.
            if (state->ownerLifetime && !state->ownerLifetime->alive) {
                Stop(*state);
                continue;
            }
            bool ready = false;
            try {
                ready = Ready(*state, time, physics);
            } catch (...) {
                Report(std::current_exception());
                Stop(*state);
            }
            if (ready) Advance(state);
        }
        --iterating;
        Sweep();
    }

    void Sweep() {
        // Erasing would shift the indices that Tick and StopWhere are using, so the list is
        // cleared only when the outermost loop has ended.
        if (iterating == 0) std::erase_if(routines, [](const auto& state) { return !state->running; });
    }

    template <class Match>
    void StopWhere(Match match) {
        ++iterating;
        // The size is read anew each time round, so routines started by the locals of a stopped
        // one are matched too.
        for (std::size_t i = 0; i < routines.size(); ++i) {
            auto state = routines[i];
            if (state->running && match(*state)) Stop(*state);
        }
        --iterating;
        Sweep();
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::Scheduler(const Time& clock) : Scheduler() {
    impl_->clock = &clock;
}

Scheduler::~Scheduler() {
    // A routine's locals may start another routine as they go.
    for (int pass = 0; pass < 4 && RunningCount() > 0; ++pass) KillEverything();
}

RoutineHandle Scheduler::Run(const Object& owner, Routine routine) {
    return impl_->Start(&owner, std::move(routine));
}

RoutineHandle Scheduler::Run(Routine routine) {
    return impl_->Start(nullptr, std::move(routine));
}

void Scheduler::Kill(const RoutineHandle& handle) {
    auto state = handle.State();
    if (!state || !state->running) return;
    Impl::Stop(*state);
    impl_->Sweep();
}

void Scheduler::KillAll(const Object& owner) {
    impl_->StopWhere([&](const RoutineState& state) { return state.owner == &owner; });
}

void Scheduler::KillEverything() {
    impl_->StopWhere([](const RoutineState&) { return true; });
}

RoutineHandle Scheduler::CallDelayed(const Object& owner, double seconds, std::function<void()> action) {
    return Run(owner, DelayedCall(seconds, std::move(action)));
}

void Scheduler::OnFrame(const Time& time) {
    impl_->Tick(time, false);
}

void Scheduler::OnPhysicsStep(const Time& time) {
    // The current time must have inPhysicsStep set, or Advance stamps the step as the frame's and
    // uses that up instead.
    impl_->Tick(time, true);
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->routines.begin(), impl_->routines.end(), [](const auto& state) { return state->running; }));
}

}  // namespace platform
