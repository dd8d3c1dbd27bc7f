#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Time.h"

namespace platform {

class Object;

/// Runs routines once a frame. A routine takes at most one step a frame (and
/// one per physics step when it waits for those); it never runs once its owner
/// is destroyed, but outlives scene loads and hidden objects. An exception
/// ends only that routine, and is logged.
class Scheduler {
public:
    Scheduler();
    /// A scheduler that reads the current time from `clock` (the world's), so
    /// that waits started between its own calls count from the right moment.
    explicit Scheduler(const Time& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `routine` for `owner`; its first step runs inside this call, so it
    /// may already have finished when the handle comes back.
    RoutineHandle Run(const Object& owner, Routine routine);
    /// A routine with no owner: it runs until it ends or is killed.
    RoutineHandle Run(Routine routine);
    /// Stops a routine. Harmless on a finished or empty handle. A routine that
    /// kills itself runs on to its next wait.
    void Kill(const RoutineHandle& handle);
    void KillAll(const Object& owner);
    /// Stops every routine (at quit).
    void KillEverything();
    /// Calls `action` after `seconds` of scaled game time, unless `owner` is gone by then.
    RoutineHandle CallDelayed(const Object& owner, double seconds, std::function<void()> action);

    /// Advances routines waiting for a frame, for time or for a condition.
    void OnFrame(const Time& time);
    /// Advances routines waiting for a physics step.
    void OnPhysicsStep(const Time& time);
    std::size_t RunningCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
